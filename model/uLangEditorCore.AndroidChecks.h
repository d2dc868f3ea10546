#pragma once
// Checks that only Android string resources need: the format arguments of
// Java's formatter (which Android's getString(id, args...) applies), the inline
// markup of a value, and the plural categories a language's translation must
// give. Pure functions of their arguments (QtCore and ICU only); the validation
// of the table and the format decide when to apply them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// One format specifier of a value, as Java's formatter reads it:
// %[index$][flags][width][.precision]conversion.
struct TJavaFormatSpecifier {
    qsizetype Position = 0; // of the "%" in the value
    QString Text;           // the specifier as written, e.g. "%2$.1f"
    // The argument it formats, counted from 1; 0 for "%%" and "%n", which
    // format none.
    int Argument = 0;
    // The conversion in lower case ('s', 'd', 'f', ...); for dates and times
    // 't' (whatever field follows).
    QChar Conversion;
};

struct TJavaFormatParse {
    QList<TJavaFormatSpecifier> Specifiers;
    // The first specifier that Java's formatter rejects, with its position; an
    // empty Invalid when there is none.
    QString Invalid;
    qsizetype InvalidPosition = -1;
    bool IsValid() const { return Invalid.isEmpty(); }
};

enum class TJavaFormatIssue {
    None,             // the translation formats the same arguments alike
    InvalidSpecifier, // the translation holds a specifier Java rejects
    MissingArgument,  // an argument of the template is not used
    AddedArgument,    // the translation uses an argument the template does not
    OtherConversion,  // an argument is converted differently (%s against %d)
};

// What differs first between the arguments of a template value and of its
// translation. Argument is the argument concerned (from 1; 0 for an invalid
// specifier); Expected is the template's specifier of it, Found the
// translation's (or the invalid text), each empty where there is none.
struct TJavaFormatCheck {
    TJavaFormatIssue Issue = TJavaFormatIssue::None;
    int Argument = 0;
    QString Expected;
    QString Found;
    bool IsOk() const { return Issue == TJavaFormatIssue::None; }
    // One English sentence for the translator, e.g. «Argument 2 is "%2$d" in
    // the template but "%2$s" here»; empty when nothing differs.
    QString Message() const;
};

enum class TAndroidMarkupIssue {
    None,
    Malformed, // the translation's tags do not nest or are left open
    Different, // placeholders or tags missing or added
};

// The markup the translation lacks or adds. Items read as written in a value:
// «<xliff:g id="count">» for a placeholder with an id, «<xliff:g>%d</xliff:g>»
// for one without, «<b>» for a tag, «<annotation font="title">» for an
// annotation (its attributes name it to the app's code).
struct TAndroidMarkupCheck {
    TAndroidMarkupIssue Issue = TAndroidMarkupIssue::None;
    QStringList Missing;
    QStringList Added;
    QString Malformed; // what is wrong, when Issue is Malformed
    bool IsOk() const { return Issue == TAndroidMarkupIssue::None; }
    QString Message() const;
};

// A reference to an entity in a value ("&app;" in the editor's escaping of
// Android texts): where it stands and the entity's name.
struct TAndroidEntityReference {
    qsizetype Start = 0;  // of the "&"
    qsizetype Length = 0; // up to and with the ";"
    QString Name;
};

class TAndroidResourceChecks {
public:
    // The references to entities in a value: "&" , an XML name and ";",
    // other than the five XML defines for itself ("&amp;", "&lt;", ...) and
    // character references ("&#8230;"). In a file that declares the entity
    // (<!ENTITY app "Termux">) Android shows its text there, and the
    // editor keeps the reference as it is, like a placeholder.
    static QList<TAndroidEntityReference> EntityReferences(QStringView value);
    // The entity names the template's value refers to and the translation
    // does not, in the template's order, each once.
    static QStringList MissingEntityReferences(QStringView translated, QStringView templateValue);

    // Reads the format specifiers of a value as java.util.Formatter does,
    // with the checks it makes whatever the arguments are:
    // - the conversions b h s c d o x e f g a t (upper-case B H S C X E G A T
    //   too), "%%" and "%n"; a date or time conversion needs one of Java's field
    //   letters after the "t";
    // - an index "n$" (from 1) picks the argument, the flag "<" takes the
    //   argument of the specifier before, otherwise specifiers count their own
    //   arguments from 1, however many indexed ones come between;
    // - flags "-#+ 0,(", the width and the precision are read and checked as
    //   Java checks them against the conversion ("-" and "0" need a width,
    //   "%c", "%d", "%o", "%x", "%t" take no precision, "%n" takes nothing,
    //   "%d" no "#", "%s" no "+", "% 1$s" has no conversion at all...); for
    //   "%o" and "%x" the rules of int arguments apply, the usual case;
    // - a "%" that starts no valid specifier ("% 1$s", "%q", a "%" at the end)
    //   makes the value invalid, and reading stops there.
    static TJavaFormatParse ParseJavaFormat(QStringView value);

    // Compares the format arguments of a translation with those of its
    // template value. The template counts as a format only when it holds at
    // least one specifier and no invalid one: a text such as "Save 50% now"
    // would make the formatter throw, so the app never formats it, and the
    // translation's per cent signs ("50 % de réduction") are then plain text
    // that is not checked. For a template that is a format:
    // - an invalid specifier in the translation is reported first;
    // - then, argument by argument (ascending), the set of conversions applied
    //   to it must be the same; how often and where an argument is used does
    //   not count, so reordered indexed arguments and "%1$s" for the one "%s"
    //   of the template are fine; nor do flags, width and precision, nor the
    //   case of the conversion ("%S" shows upper case), since none of them
    //   changes the argument's type;
    // - "%%" and "%n" are no arguments and are not compared.
    static TJavaFormatCheck CompareJavaFormat(QStringView translated, QStringView templateValue);

    // Compares the inline markup of a translation with that of its template
    // value; both hold the markup as text ("Up to <xliff:g id="count">%d
    // </xliff:g> more", entities kept as written). An "<" followed by a name
    // (letters, digits, "_", "-", ".", ":") or by "/" and a name starts a tag;
    // any other "<" is text. Comments and processing instructions are skipped;
    // the markers of a CDATA section are skipped and its content read like the
    // rest, since apps hand such text to the HTML parser; so are tags written
    // as text and closed by ">" («&lt;b>bold&lt;/b>»), which is how a CDATA
    // section's markup reads in the editor's value («&lt;b&gt;» stays text).
    // - An xliff:g placeholder is named by its id attribute, or by its content
    //   when it has no id; the translation must carry the same set of them.
    // - Every other element (b, i, u, a, font, big, small, sup, sub, tt,
    //   strike, annotation or any other) counts by its name, an annotation by
    //   its name and attributes; the translation must use the same set of them.
    //   Other attributes (the href of a link, a font's colour) may be
    //   localized and are not compared; nor is how often a tag is used.
    // - Tags of the translation that do not nest (an end tag of another element,
    //   an element left open) are Malformed, reported before any difference.
    static TAndroidMarkupCheck CompareMarkup(QStringView translated, QStringView templateValue);

    // The CLDR plural categories of a language in their usual order (zero, one,
    // two, few, many, other), from ICU's plural rules: "ru" gives one, few,
    // many, other; "ja" other; "en" and "de_DE" one, other. The name is an ICU
    // or BCP 47 locale id ("pt_BR", "sr-Latn"). A language ICU has no rules for,
    // and the empty name, give the empty list: the caller then keeps the
    // categories of the template. For a Windows locale identifier (the LangId of
    // a localization) take the name from BRKFindLocale.
    static QStringList PluralCategories(const QString &localeName);
    // The categories of PluralCategories that an integer count selects.
    // getQuantityString takes an int, so the others are reached by fractions
    // alone and are never shown: Russian, Polish, Ukrainian and Belarusian
    // never reach "other", Czech, Slovak and Lithuanian never "many".
    static QStringList IntegerPluralCategories(const QString &localeName);

    // The locale id of an Android resource folder's name or of its qualifiers:
    // "values-de" gives "de", "values-pt-rBR" "pt_BR", "values-b+sr+Latn"
    // "sr_Latn", "values-mcc310-en-rUS" "en_US"; the legacy codes Android
    // still uses are mapped ("iw" to "he", "in" to "id", "ji" to "yi"). As in
    // Android the language comes first, after the network codes only; without
    // it ("values", "values-land", "values-night-v21") the name is empty.
    static QString AndroidFolderLocale(QStringView folderName);
};
