// The Information dialog. Every value goes in and out through the INI
// document's own reads and writes on the section "File", so the document's
// change tracking sees exactly what OK wrote.

#include "uLangEditor.Dialogs.Info.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.Graphics.Icon.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString kSection = QStringLiteral("File");
constexpr int kDefaultIconRole = Qt::UserRole; // the resource's hexadecimal text
const QStringList kListedHelpFiles = {QStringLiteral("OBLU-ru.chm"), QStringLiteral("OBLU-en.chm"),
                                      QStringLiteral("OBLULD-ru.chm"), QStringLiteral("OBLULD-en.chm")};

// The bytes of a hexadecimal text; empty when the text is empty or no valid
// hexadecimal (the icon then simply has no bytes).
QByteArray HexToBytes(const QString &hex)
{
    TBRKMemoryStream stream;
    if (!TBRKHexcode::Decode(hex, &stream))
        return {};
    return stream.Bytes();
}

// The picture of an icon file's bytes; a null icon when Qt cannot read them.
QIcon IconPicture(const QByteArray &bytes)
{
    QPixmap pixmap;
    if (bytes.isEmpty() || !pixmap.loadFromData(bytes, "ICO"))
        return {};
    return QIcon(pixmap);
}

// A stored backslash n is a line break of the authors' box.
QString EscapesToLineBreaks(const QString &value)
{
    QString text = value;
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text;
}

QLabel *RowLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QComboBox *PickList(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    box->setMaxVisibleItems(20);
    return box;
}

} // namespace

TOBLULangEditorInfoForm::TOBLULangEditorInfoForm(QWidget *parent) : QDialog(parent)
{
    BRKInitUiResources();
    setWindowTitle(tr("Information"));
    setObjectName(QStringLiteral("TOBLULangEditorInfoForm"));

    auto *layout = new QVBoxLayout(this);
    gbLocalization = new QGroupBox(tr("Localization"), this);
    gbLocalization->setObjectName(QStringLiteral("gbLocalization"));
    layout->addWidget(gbLocalization, 1);

    auto *grid = new QGridLayout(gbLocalization);
    grid->setColumnStretch(1, 1);
    QList<QLabel *> labels;
    auto addRow = [&](QGridLayout *target, int row, const QString &caption, QWidget *control) {
        QLabel *label = RowLabel(caption, control->parentWidget());
        label->setBuddy(control);
        labels.append(label);
        target->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
        target->addWidget(control, row, 1);
    };

    cbbLanguage = PickList("cbbLanguage", gbLocalization);
    addRow(grid, 0, tr("Language:"), cbbLanguage);
    edName = new QLineEdit(gbLocalization);
    edName->setObjectName(QStringLiteral("edName"));
    addRow(grid, 1, tr("Display Name:"), edName);
    edAuthors = new QPlainTextEdit(gbLocalization);
    edAuthors->setObjectName(QStringLiteral("edAuthors"));
    edAuthors->setTabChangesFocus(true);
    edAuthors->setFixedHeight(edName->sizeHint().height() * 3);
    addRow(grid, 2, tr("Authors:"), edAuthors);
    cbbCodePage = PickList("cbbCodePage", gbLocalization);
    addRow(grid, 3, tr("Default Code Page:"), cbbCodePage);

    // The rows that only desktop language files have.
    pnlWindows = new QWidget(gbLocalization);
    pnlWindows->setObjectName(QStringLiteral("pnlWindows"));
    auto *windowsGrid = new QGridLayout(pnlWindows);
    windowsGrid->setContentsMargins(0, 0, 0, 0);
    windowsGrid->setColumnStretch(1, 1);
    auto *iconRow = new QWidget(pnlWindows);
    auto *iconLayout = new QHBoxLayout(iconRow);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->setSpacing(2);
    iccImages = PickList("iccImages", iconRow);
    iccImages->setIconSize(QSize(16, 16));
    btnLoadIcon = new QToolButton(iconRow);
    btnLoadIcon->setObjectName(QStringLiteral("btnLoadIcon"));
    btnLoadIcon->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    btnLoadIcon->setToolTip(tr("Load icon from file"));
    btnSaveIcon = new QToolButton(iconRow);
    btnSaveIcon->setObjectName(QStringLiteral("btnSaveIcon"));
    btnSaveIcon->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnSaveIcon->setToolTip(tr("Save icon to file"));
    iconLayout->addWidget(iccImages, 1);
    iconLayout->addWidget(btnLoadIcon);
    iconLayout->addWidget(btnSaveIcon);
    addRow(windowsGrid, 0, tr("Icon:"), iconRow);
    labels.last()->setBuddy(iccImages);
    cbbHelpFiles = PickList("cbbHelpFiles", pnlWindows);
    addRow(windowsGrid, 1, tr("Help File:"), cbbHelpFiles);
    grid->addWidget(pnlWindows, 4, 0, 1, 2);

    // The panel has its own grid: one label width keeps both grids' controls
    // in one column.
    int labelWidth = 0;
    for (const QLabel *label : std::as_const(labels))
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel *label : std::as_const(labels))
        label->setMinimumWidth(labelWidth);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnLoadIcon, &QToolButton::clicked, this, &TOBLULangEditorInfoForm::btnLoadIconClick);
    connect(btnSaveIcon, &QToolButton::clicked, this, &TOBLULangEditorInfoForm::btnSaveIconClick);
    // Only a choice of the user copies the language into the name, not the
    // choice made while the keys are read.
    connect(cbbLanguage, &QComboBox::activated, this, &TOBLULangEditorInfoForm::cbbLanguageSelect);

    FillLists();
    resize(440, sizeHint().height());
}

bool TOBLULangEditorInfoForm::Execute(QWidget *owner, TLangIniFile &doc, const TLocalizationFormat *format)
{
    TOBLULangEditorInfoForm dialog(owner);
    dialog.ReadKeys(doc, format);
    if (BRKUserDialogs().RunModal(dialog) != QDialog::Accepted)
        return false;
    dialog.WriteKeys();
    return true;
}

void TOBLULangEditorInfoForm::FillLists()
{
    // Languages: "Display Name (LCID)", by text ignoring case.
    std::vector<std::pair<QString, int>> languages;
    const QList<TBRKLocaleInfo> &locales = BRKSystemLocales();
    languages.reserve(size_t(locales.size()));
    // Named in the window's language, as the user reads it.
    const QString window = QLocale().name();
    for (const TBRKLocaleInfo &locale : locales)
        languages.emplace_back(
            QStringLiteral("%1 (%2)").arg(BRKLocaleDisplayNameIn(locale.Lcid, window)).arg(locale.Lcid),
            int(locale.Lcid));
    std::stable_sort(languages.begin(), languages.end(),
                     [](const auto &a, const auto &b) { return CompareStrings(a.first, b.first, true) < 0; });
    for (const auto &[text, lcid] : languages)
        cbbLanguage->addItem(text, lcid);

    TBRKEncodings::EnumCodePages(
        [this](int codePage, const QString &displayName) { cbbCodePage->addItem(displayName, codePage); });

    TBRKStringList icons;
    icons.LoadFromResource(QStringLiteral(":/DEFAULTICONS"));
    for (qsizetype i = 0; i < icons.Count(); ++i) {
        const QString hex = icons.ValueFromIndex(i);
        iccImages->addItem(IconPicture(HexToBytes(hex)), icons.Names(i), hex);
    }

    cbbHelpFiles->addItems(kListedHelpFiles);

    // A combo box chooses its first item by itself; the pick lists start
    // with nothing chosen until the keys are read.
    for (QComboBox *box : {cbbLanguage, cbbCodePage, cbbHelpFiles})
        box->setCurrentIndex(-1);
}

int TOBLULangEditorInfoForm::PickValue(const QComboBox *box)
{
    const int index = box->currentIndex();
    return index < 0 ? 0 : box->itemData(index).toInt();
}

void TOBLULangEditorInfoForm::PickByValue(QComboBox *box, int value)
{
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i).toInt() == value) {
            box->setCurrentIndex(i);
            return;
        }
    }
}

int TOBLULangEditorInfoForm::CurrentIconIndex() const
{
    return iccImages->count() - 1;
}

void TOBLULangEditorInfoForm::ReadKeys(TLangIniFile &doc, const TLocalizationFormat *format)
{
    m_doc = &doc;
    m_currentIcon = doc.ReadString(kSection, u"Icon", QString());
    edAuthors->setPlainText(EscapesToLineBreaks(doc.ReadString(kSection, u"Author", QString())));
    PickByValue(cbbCodePage, doc.ReadInteger(kSection, u"ANSICP", 0));
    const int langId = doc.ReadInteger(kSection, u"LangId", 0);
    if (langId != 0)
        PickByValue(cbbLanguage, langId);

    // A listed help file is shown in the document's spelling. Any other name
    // (a product's own help file) becomes an entry of its own: refusing it
    // would blank the key on OK.
    const QString help = doc.ReadString(kSection, u"Help", QString());
    while (cbbHelpFiles->count() > kListedHelpFiles.size())
        cbbHelpFiles->removeItem(cbbHelpFiles->count() - 1);
    int helpIndex = -1;
    for (int i = 0; i < cbbHelpFiles->count() && helpIndex < 0; ++i) {
        if (EqualsIgnoringCase(cbbHelpFiles->itemText(i), help))
            helpIndex = i;
    }
    if (helpIndex >= 0) {
        cbbHelpFiles->setItemText(helpIndex, help);
    } else if (!help.isEmpty()) {
        cbbHelpFiles->addItem(help);
        helpIndex = cbbHelpFiles->count() - 1;
    }
    cbbHelpFiles->setCurrentIndex(helpIndex);

    // "(Current)" once, after the default icons, chosen.
    const int last = iccImages->count() - 1;
    if (last >= 0 && iccImages->itemData(last, kDefaultIconRole).isNull())
        iccImages->removeItem(last);
    iccImages->addItem(IconPicture(HexToBytes(m_currentIcon)), tr("(Current)"));
    iccImages->setCurrentIndex(CurrentIconIndex());

    edName->setText(doc.ReadString(kSection, u"Name", QString()));
    pnlWindows->setVisible(format && format == TLocalizationFormatWindows::Instance());
    // Without the desktop rows the dialog closes up instead of spreading the
    // other rows over their room.
    gbLocalization->layout()->activate();
    gbLocalization->updateGeometry();
    layout()->activate();
    resize(width(), sizeHint().height());
}

void TOBLULangEditorInfoForm::WriteKeys()
{
    if (!m_doc)
        return;
    TLangIniFile &doc = *m_doc;
    // A value is one INI line: line breaks become backslash n, as everywhere.
    doc.WriteString(kSection, u"Name", LineBreaksToEscapes(edName->text()));
    doc.WriteString(kSection, u"Author", LineBreaksToEscapes(edAuthors->toPlainText()));
    doc.WriteString(kSection, u"Help",
                    cbbHelpFiles->currentIndex() < 0 ? QString() : cbbHelpFiles->currentText());
    if (cbbCodePage->currentIndex() >= 0) {
        const int codePage = PickValue(cbbCodePage);
        if (codePage != 0)
            doc.WriteInteger(kSection, u"ANSICP", codePage);
        // "Default" means the reader's ANSI code page: an earlier number left
        // in the file would go on overriding the user's choice.
        else if (doc.ExistsKey(kSection, u"ANSICP"))
            doc.DeleteKey(kSection, u"ANSICP");
    }
    if (cbbLanguage->currentIndex() >= 0)
        doc.WriteInteger(kSection, u"LangId", PickValue(cbbLanguage));
    const int icon = iccImages->currentIndex();
    if (icon < 0 || icon == CurrentIconIndex())
        doc.WriteString(kSection, u"Icon", m_currentIcon);
    else
        doc.WriteString(kSection, u"Icon", iccImages->itemData(icon, kDefaultIconRole).toString());
}

void TOBLULangEditorInfoForm::cbbLanguageSelect()
{
    if (cbbLanguage->currentIndex() >= 0)
        edName->setText(cbbLanguage->currentText());
}

void TOBLULangEditorInfoForm::btnLoadIconClick()
{
    TBRKFileDialogParams params;
    params.Filter = tr("Icons (*.ico)") + QStringLiteral("|*.ico;");
    if (!BRKUserDialogs().OpenFileName(this, params))
        return;
    try {
        QByteArray bytes;
        {
            TBRKFileStream file(params.FileName, TBRKFileMode::Read);
            bytes = file.ReadRest();
        }
        TBRKIcon icon;
        if (!icon.LoadFromData(bytes))
            throw EBRKError(tr("The file \"%1\" is not a valid icon.").arg(params.FileName));
        if (icon.Width() != 16 || icon.Height() != 16) {
            ShowBox(tr("The Icon should be 16x16"), QMessageBox::Warning);
            return;
        }
        // Only the "(Current)" entry changes; the chosen entry stays chosen.
        iccImages->setItemIcon(CurrentIconIndex(), IconPicture(bytes));
        m_currentIcon = TBRKHexcode::Encode(bytes);
    } catch (const EBRKError &error) {
        ShowBox(error.Message(), QMessageBox::Critical);
    }
}

void TOBLULangEditorInfoForm::btnSaveIconClick()
{
    TBRKFileDialogParams params;
    params.Filter = tr("Icons (*.ico)") + QStringLiteral("|*.ico;");
    if (!BRKUserDialogs().SaveFileName(this, params))
        return;
    const int index = iccImages->currentIndex();
    const QString hex = index < 0 || index == CurrentIconIndex()
                            ? m_currentIcon
                            : iccImages->itemData(index, kDefaultIconRole).toString();
    try {
        TBRKFileStream file(params.FileName, TBRKFileMode::Create);
        file.WriteAll(HexToBytes(hex));
        file.Commit();
    } catch (const EBRKError &error) {
        ShowBox(error.Message(), QMessageBox::Critical);
    }
}

void TOBLULangEditorInfoForm::ShowBox(const QString &message, QMessageBox::Icon icon)
{
    // Notices and errors carry the main window's caption, as all of its boxes.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : this;
    BRKUserDialogs().MessageBox(this, owner->windowTitle(), message, icon, QMessageBox::Ok);
}
