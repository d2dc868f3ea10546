// Program entry of the OBLU Localization Editor. --help and --version answer
// on the terminal before any window (and any connection to a display)
// exists; otherwise the migration table is built, the user's language is
// loaded, and the main window is shown with the file named on the command
// line, running its deferred start-up from the event loop.

#include "BRK.FileFormats.INI.h"
#include "uLangEditor.Dialogs.Main.h"
#include "uLangEditor.Style.h"
#include "uLangEditor.Translations.h"
#include "uLangEditor.Version.h"
#include "uLangEditorConverter.h"
#include "uLangEditorSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr char kProgram[] = "oblu-lang-editor";
constexpr char kUsage[] =
    "Usage: oblu-lang-editor [options] [file]\n"
    "Edits the language files of the OBLU products against their templates.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Shows this help and ends.\n"
    "  -v, --version  Shows the program's name and version and ends.\n"
    "\n"
    "Arguments:\n"
    "  file           A localization file (.lng or .xml) to open, as File > Open does.\n";

// Answers --help and --version; -1 when the command line asks for neither.
// Runs on the raw arguments, before Qt takes its own options out.
int AnswerOnTerminal(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            break;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-v") == 0) {
            std::printf("%s %s\n", kProgram, qPrintable(LangEditorVersion().VersionText()));
            return 0;
        }
    }
    return -1;
}

// Qt's own options, which it also takes with two dashes ("--platform").
constexpr const char *kQtOptions[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "geometry",
                                      "qwindowtitle",
                                      "title",
                                      "qwindowicon",
                                      "icon",
                                      "reverse",
                                      "session",
                                      "testability",
                                      "display",
                                      "name",
                                      "dialogs",
                                      "fontengine",
                                      "darkmode",
                                      "nograb",
                                      "dograb",
                                      "visual",
                                      "ncols",
                                      "cmap",
                                      "sync",
                                      "style",
                                      "stylesheet",
                                      "widgetcount",
                                      "qmljsdebugger"};

// Refuses an unknown option before Qt starts: Qt would first connect to the
// display, and without one it aborts the program instead of letting it say
// what was wrong. Qt takes its own options with one dash or two.
bool KnownOptions(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            break;
        if (arg[0] != '-' || arg[1] == '\0')
            continue;
        const char *name = arg + (arg[1] == '-' ? 2 : 1);
        const size_t length = std::strcspn(name, "=");
        const bool qt = std::any_of(std::begin(kQtOptions), std::end(kQtOptions), [&](const char *option) {
            return std::strlen(option) == length && std::strncmp(option, name, length) == 0;
        });
        if (!qt) {
            std::fprintf(stderr, "%s: unknown option '%s'\n%s", kProgram, arg, kUsage);
            return false;
        }
    }
    return true;
}

// The file to open from what Qt left of the arguments; false (with the
// message on standard error) for an unknown option or more than one file.
bool StartFile(const QStringList &arguments, QString &file)
{
    QStringList files;
    bool options = true;
    for (const QString &arg : arguments) {
        if (options && arg == u"--") {
            options = false;
        } else if (options && arg.startsWith(u'-') && arg.size() > 1) {
            std::fprintf(stderr, "%s: unknown option '%s'\n%s", kProgram, qPrintable(arg), kUsage);
            return false;
        } else {
            files.append(arg);
        }
    }
    if (files.size() > 1) {
        std::fprintf(stderr, "%s: only one file can be opened\n%s", kProgram, kUsage);
        return false;
    }
    // Absolute, as Open gives it: the name goes into the recent files and the
    // settings, which outlive the folder the program was started in.
    if (!files.isEmpty())
        file = QFileInfo(files.first()).absoluteFilePath();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (const int answered = AnswerOnTerminal(argc, argv); answered >= 0)
        return answered;
    if (!KnownOptions(argc, argv))
        return 2;

    TOBLULangEditorConverter::Table();

    QApplication app(argc, argv);
    QString startFile;
    if (!StartFile(QApplication::arguments().mid(1), startFile))
        return 2;
    QApplication::setApplicationName(QStringLiteral("OBLU Localization Editor"));
    // The desktop matches the window to its menu entry by this name; the
    // built-in icon sizes keep title bar and task bar sharp at any scale when
    // the icon theme has none installed.
    QGuiApplication::setDesktopFileName(QStringLiteral("oblu-lang-editor"));
    LangEditorLoadTranslations(QLocale::system());
    QIcon builtInIcon;
    for (int size : {16, 32, 48, 64, 128, 256})
        builtInIcon.addFile(QStringLiteral(":/images/AppIcon%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("oblu-lang-editor"), builtInIcon));
    {
        // The remembered style before the first window is painted, so a dark
        // run does not open light for a moment; the start-up's LoadSettings
        // reads it again with everything else.
        TBRKIniFile settings(EditorSettingsFileName());
        TLangEditorStyle::SetDarkStyle(TLangEditorStyle::ReadSetting(settings));
    }
    TOBLULangEditorForm form;
    form.SetStartFile(startFile);
    form.show();
    return QApplication::exec();
}
