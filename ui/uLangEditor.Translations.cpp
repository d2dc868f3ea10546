// Installs the translators of the user's language on the application.

#include "uLangEditor.Translations.h"

#include "BRK.Utils.FileSystem.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator> g_editor;
std::unique_ptr<QTranslator> g_qt;

// A translator installed on the application, or null when none of the
// folders holds a file for the locale. The user's languages are tried in
// their order of preference; English, the language of the sources, ends the
// search: a user preferring English over German must not get German.
std::unique_ptr<QTranslator> Install(const QLocale &locale, const QString &name, const QStringList &folders)
{
    auto translator = std::make_unique<QTranslator>();
    for (const QString &language : locale.uiLanguages()) {
        QLocale one(language);
        // English ends the search; its file, where there is one, holds only
        // the plural forms of the texts with a count.
        const bool english = one.language() == QLocale::English || one.language() == QLocale::C;
        if (english)
            one = QLocale(QLocale::English);
        for (const QString &folder : folders) {
            if (translator->load(one, name, QStringLiteral("_"), folder)) {
                QCoreApplication::installTranslator(translator.get());
                return translator;
            }
        }
        if (english)
            return nullptr;
    }
    return nullptr;
}

} // namespace

bool LangEditorLoadTranslations(const QLocale &locale)
{
    // Destroying a translator removes it from the application.
    g_editor.reset();
    g_qt.reset();
    g_qt = Install(locale, QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    g_editor = Install(locale, QStringLiteral("oblu-lang-editor"),
                       {PathExeFolder() + QStringLiteral("translations"), QStringLiteral(":/i18n")});
    return g_editor != nullptr;
}
