#pragma once
// The editor's own version, the one place its numbers are kept: version
// number 1850, build 187, built on 3 July 2025. The main window's caption and
// the About box both show it, and so does oblu-lang-tool --version.

#include "BRK.Utils.Strings.h"

// Version 1850 build 187 with its build date.
TBRKAppVersion LangEditorVersion();
// "v1.85.187": the letter v and the version text.
QString LangEditorVersionText();
