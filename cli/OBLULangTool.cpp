// Program entry of oblu-lang-tool, the command-line companion of the editor
// for translation pipelines. Core application only: no window, no display.
#include "LangTool.h"

#include "uLangEditorConverter.h"
#include "uLangEditorCore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // As in the editor: the migration table exists before any document is read.
    TOBLULangEditorConverter::Table();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(LangTool::ProgramName());

    QFile outFile;
    QFile errFile;
    outFile.open(stdout, QIODevice::WriteOnly);
    errFile.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QTextStream out(&outFile);
    QTextStream err(&errFile);

    const int code = LangTool::RunLangTool(QCoreApplication::arguments().mid(1), out, err,
                                           TLangTemplateRepository::DataFolder(), /*freeDocuments=*/false);
    out.flush();
    err.flush();
    return code;
}
