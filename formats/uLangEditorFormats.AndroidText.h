#pragma once
// The texts of Android string resources: from the XML of a <string> or
// <item> element to the editor's value and back, by the rules of Android's
// resource compiler (see uLangEditorFormats.Android.h for the editor's
// escaping). Used by the Android format only.
//
// How the resource compiler reads an element's text, which Decode follows:
// - a string without style (no markup other than xliff:g) first loses the
//   white space at the start of its first run and at the end of its last,
//   before anything else is read: "abc\ " shows "abc", «"abc  » (a quote
//   never closed) "abc";
// - the text between tags is read run by run; a run's white space (space,
//   tab, line breaks) outside double quotes becomes one space; a double quote
//   that is not escaped starts or ends a quoted part, which keeps its white
//   space and shows no quotes; the quoting ends with the run;
// - \n \t \uXXXX stand for their characters, a backslash before any other
//   character for that character (\' \" \@ \? \\ \&);
// - a text that reads as a resource reference ("@string/x", "?attr/y",
//   "@*android:string/ok", spaces around it aside) is that reference; one
//   that merely starts with "@" or "?" ("@home") is text;
// - a reference to an entity the file declares ("&app;") stays that
//   reference in the editor's value, and a literal "&app;" is "&amp;app;".
// - comments inside the text are left out and do not end a run.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class TXmlElement;

namespace AndroidText {

// The editor's value of the element's content; `entities` are the names of
// the entities the file declares.
QString Decode(const TXmlElement &element, const QStringList &entities = {});

struct TEncoded {
    bool UsesXliff = false;         // holds xliff: tags (the namespace must be declared)
    bool PositionalFormatOk = true; // false: several arguments without positions
};
// Appends the element content for an editor value to the file's bytes, as
// UTF-8: Android shows Decode's text again. "&name;" of a name among
// `entities` is written as that reference.
TEncoded Encode(QStringView value, QByteArray &out, const QStringList &entities = {});

// Appends text to the file's bytes as UTF-8, byte for byte as
// QString::toUtf8 writes it: an unpaired surrogate becomes "?".
void AppendUtf8(QByteArray &out, QStringView text);

// What the value shows, without its tags.
QString ShownText(QStringView value);

// The value of one attribute in attribute text « a="1" b="2"» (references
// resolved); empty when absent.
QString AttributeValue(QStringView attributes, QStringView name);

} // namespace AndroidText
