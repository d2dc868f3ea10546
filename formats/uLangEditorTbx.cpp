// TBX-Basic writing and TBX 2/3 reading on pugixml.
#include "uLangEditorTbx.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditorInlineCodes.h"
#include "uLangEditorXmlStrict.h"

#include <QCoreApplication>

#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace {

// Converts glossary entries to and from TBX XML. Reading hands the bytes to a strict XML reader,
// walks root, text, body and entry down to languages and terms, and accepts the element names of
// both the older and the newer layout at each level. Writing builds a complete pugixml tree in the
// older layout, passing each caller-supplied text through a check for characters XML cannot hold,
// and only then creates the file and commits it. Both directions report failure by exception, so a
// caller gets a whole list or a whole file.
bool Is(const pugi::xml_node &node, const char *name)
{
    return TStrictXmlReader::IsElement(node, name);
}

class TReader {
public:
    TReader(const QString &fileName, QByteArrayView bytes) : m_xml(fileName, bytes) {}

    QList<TTbxEntry> Read()
    {
        // Two layouts lead to the same entries: martif/text/body/termEntry with langSet, and
        // tbx/text/body/conceptEntry with langSec. The names are tested independently, so a file
        // mixing them is read too.
        const pugi::xml_node root = m_xml.Root();
        if (!Is(root, "martif") && !Is(root, "tbx"))
            throw EBRKError(
                QCoreApplication::translate("TTbxFormat", "%1: not a TBX file (its root element is <%2>)")
                    .arg(m_xml.FileName(), QString::fromUtf8(root.name())));
        QList<TTbxEntry> entries;
        for (pugi::xml_node text : root.children()) {
            if (!Is(text, "text"))
                continue;
            for (pugi::xml_node body : text.children()) {
                if (!Is(body, "body"))
                    continue;
                for (pugi::xml_node entry : body.children())
                    if (Is(entry, "termEntry") || Is(entry, "conceptEntry"))
                        entries.append(ReadEntry(entry));
            }
        }
        // Runs after the walk and before the return: if it throws, the entries gathered so far are
        // dropped instead of being returned as a partial glossary.
        m_xml.RaiseProblems();
        return entries;
    }

private:
    // A note of the node itself: <note>, or a definition (<descrip
    // type="definition">), directly or in its <descripGrp>.
    void TakeNote(const pugi::xml_node &child, QString &note)
    {
        // The first non-empty note wins, also across the recursion below. With an empty <note/>
        // followed by a definition "x", the result is "x"; a further note after that is ignored.
        if (!note.isEmpty())
            return;
        // pugixml returns an empty string, not null, for a missing attribute, so strcmp is valid
        // on a descrip without a type.
        if (Is(child, "note") ||
            (Is(child, "descrip") && std::strcmp(child.attribute("type").value(), "definition") == 0))
            note = m_xml.Text(child);
        else if (Is(child, "descripGrp"))
            for (pugi::xml_node inner : child.children())
                TakeNote(inner, note);
    }

    // Handles terms placed directly in the group (tig, termSec) and those one level deeper in a
    // termGrp (ntig). Unlike the note, a repeated term or part of speech replaces the earlier one.
    TTbxTerm ReadTerm(const pugi::xml_node &group)
    {
        TTbxTerm term;
        for (pugi::xml_node child : group.children()) {
            if (Is(child, "term"))
                term.Text = m_xml.Text(child);
            else if ((Is(child, "termNote")) &&
                     std::strcmp(child.attribute("type").value(), "partOfSpeech") == 0)
                term.PartOfSpeech = m_xml.Text(child);
            else if (Is(child, "termGrp") || Is(child, "termNoteGrp"))
                for (pugi::xml_node inner : child.children()) {
                    if (Is(inner, "term"))
                        term.Text = m_xml.Text(inner);
                    else if (Is(inner, "termNote") &&
                             std::strcmp(inner.attribute("type").value(), "partOfSpeech") == 0)
                        term.PartOfSpeech = m_xml.Text(inner);
                }
            else
                TakeNote(child, term.Note);
        }
        return term;
    }

    TTbxEntry ReadEntry(const pugi::xml_node &node)
    {
        TTbxEntry entry;
        entry.Line = m_xml.LineOf(node);
        entry.Id = m_xml.Attribute(node, "id");
        for (pugi::xml_node child : node.children()) {
            // Whatever is not a language section is offered as the entry's own note; TakeNote
            // leaves the note unchanged for elements it does not know.
            if (!Is(child, "langSet") && !Is(child, "langSec")) {
                TakeNote(child, entry.Note);
                continue;
            }
            TTbxLanguage language;
            language.Language = m_xml.Attribute(child, "xml:lang");
            for (pugi::xml_node group : child.children())
                if (Is(group, "tig") || Is(group, "ntig") || Is(group, "termSec"))
                    language.Terms.append(ReadTerm(group));
            // Appended even when no term group was found, so Terms may be empty for a language.
            entry.Languages.append(language);
        }
        return entry;
    }

    TStrictXmlReader m_xml;
};

// TBX has no escape of its own for the characters XML cannot carry: a
// glossary that holds one is not written, rather than written changed.
class TWriter {
public:
    explicit TWriter(const QString &fileName) : m_fileName(fileName) {}

    std::string Utf8(const QString &text) const
    {
        // The index is -1 for a writable text. For "a" followed by U+0007 it is 1, and the message
        // names "U+0007"; the quoted text is cut to 80 characters.
        if (const qsizetype bad = FirstUnwritableInXml(text); bad >= 0)
            throw EBRKError(
                QCoreApplication::translate(
                    "TTbxFormat", "%1 was not written: the text \"%2\" holds %3, which XML cannot carry")
                    .arg(m_fileName, text.left(80), CharacterCodeName(text[bad].unicode())));
        return text.toStdString();
    }

private:
    QString m_fileName;
};

} // namespace

QString TTbxFormat::OpenFilter()
{
    return QCoreApplication::translate("TTbxFormat", "TBX terminology") + QStringLiteral(" (*.tbx)|*.tbx");
}

void TTbxFormat::Write(const QList<TTbxEntry> &entries, const QString &language, const QString &fileName)
{
    const TWriter text(fileName);
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node martif = doc.append_child("martif");
    martif.append_attribute("type") = "TBX-Basic";
    // The std::string is a temporary that lives until the end of this statement. That is enough,
    // because pugixml copies the characters on assignment; keeping the pointer for later would
    // leave it dangling.
    martif.append_attribute("xml:lang") = text.Utf8(language).c_str();
    pugi::xml_node source = martif.append_child("martifHeader")
                                .append_child("fileDesc")
                                .append_child("sourceDesc")
                                .append_child("p");
    source.text() = "OBLU Localization Editor glossary";
    pugi::xml_node body = martif.append_child("text").append_child("body");
    for (const TTbxEntry &entry : entries) {
        pugi::xml_node termEntry = body.append_child("termEntry");
        if (!entry.Id.isEmpty())
            termEntry.append_attribute("id") = text.Utf8(entry.Id).c_str();
        // A note that was read from a definition is also written as a plain <note>, since the
        // entry does not record which element it came from.
        if (!entry.Note.isEmpty())
            termEntry.append_child("note").text() = text.Utf8(entry.Note).c_str();
        for (const TTbxLanguage &set : entry.Languages) {
            pugi::xml_node langSet = termEntry.append_child("langSet");
            langSet.append_attribute("xml:lang") = text.Utf8(set.Language).c_str();
            for (const TTbxTerm &term : set.Terms) {
                pugi::xml_node tig = langSet.append_child("tig");
                tig.append_child("term").text() = text.Utf8(term.Text).c_str();
                if (!term.PartOfSpeech.isEmpty()) {
                    pugi::xml_node pos = tig.append_child("termNote");
                    pos.append_attribute("type") = "partOfSpeech";
                    pos.text() = text.Utf8(term.PartOfSpeech).c_str();
                }
                if (!term.Note.isEmpty())
                    tig.append_child("note").text() = text.Utf8(term.Note).c_str();
            }
        }
    }
    // Whole in memory first: a text that cannot be written stops before the file is made.
    TBRKFileStream stream(fileName, TBRKFileMode::Create);
    SaveXml(doc, stream);
    // Must stay last: if saving throws, Commit is not reached and an existing glossary keeps its
    // old content.
    stream.Commit();
}

QList<TTbxEntry> TTbxFormat::Read(const QString &fileName)
{
    // Declared outside the block so that the data outlives the stream, which is closed before
    // parsing starts. ReadBytes gets only a view, so this array must exist until it returns.
    QByteArray bytes;
    {
        TBRKFileStream stream(fileName, TBRKFileMode::Read);
        bytes = stream.ReadRest();
    }
    return ReadBytes(bytes, fileName);
}

QList<TTbxEntry> TTbxFormat::ReadBytes(QByteArrayView bytes, const QString &fileName)
{
    return TReader(fileName, bytes).Read();
}
