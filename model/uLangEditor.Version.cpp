// The numbers are constants of the program rather than of the build machine:
// a rebuild of the same sources must show the same version and date.

#include "uLangEditor.Version.h"

#include <QDate>
#include <QDateTime>

namespace {

constexpr int kEditorVersion = 1850;
constexpr int kEditorBuild = 187;
constexpr int kBuildYear = 2025;
constexpr int kBuildMonth = 7;
constexpr int kBuildDay = 3;

} // namespace

TBRKAppVersion LangEditorVersion()
{
    return TBRKAppVersion::Create(kEditorVersion, kEditorBuild, QString(),
                                  QDateTime(QDate(kBuildYear, kBuildMonth, kBuildDay), QTime(0, 0)));
}

QString LangEditorVersionText()
{
    return u'v' + LangEditorVersion().VersionText();
}
