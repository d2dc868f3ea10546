// Program entry of oblu-lang-tool, the command-line companion of the editor
// for translation pipelines. Core application only: no window, no display.
#include "LangTool.h"

#include "uLangEditorConverter.h"
#include "uLangEditorCore.h"

#include <QCoreApplication>
#include <QFile>
#include <unistd.h>

int main(int argc, char **argv)
{
    // As in the editor: the migration table exists before any document is read.
    TOBLULangEditorConverter::Table();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(LangTool::ProgramName());

    // Unbuffered: the tool collects its output itself and needs to see every
    // write the system refuses.
    QFile in;
    QFile out;
    QFile err;
    in.open(STDIN_FILENO, QIODevice::ReadOnly);
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return LangTool::RunLangTool(QCoreApplication::arguments().mid(1), &in, out, err,
                                 TLangTemplateRepository::DataFolder(), /*freeDocuments=*/false);
}
