// The translation memory's exchange with other tools (TMX) and the glossary
// in the main window: the suggestion panel's menu, and the glossary terms of
// the focused row's template text shown beside the suggestions. The logic is
// the model's (Memory.Tmx and Glossary units); this file only wires it.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.Table.h"
#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.Memory.Tmx.h"
#include "uLangEditorTbx.h"
#include "uLangEditorTmx.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTimer>

namespace {

// The templates are English; a glossary term of "en" serves every "en-*".
const QString kTemplateLanguage = QStringLiteral("en");

// How long a glossary that could not be read is not asked again.
constexpr int kGlossaryRetryMs = 30000;

} // namespace

void TOBLULangEditorForm::CreateGlossary()
{
    lbGlossary = new QLabel(pnlAssist);
    lbGlossary->setObjectName(QStringLiteral("lbGlossary"));
    lbGlossary->setAccessibleName(tr("Glossary terms of the text"));
    lbGlossary->setWordWrap(true);
    lbGlossary->setTextFormat(Qt::PlainText);
    lbGlossary->hide();
    if (auto *layout = qobject_cast<QBoxLayout *>(pnlAssist->layout()))
        layout->insertWidget(layout->indexOf(lvSuggestions), lbGlossary);

    auto action = [this](const QString &text, const char *name, void (TOBLULangEditorForm::*run)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, run] { RunCommand([this, run] { (this->*run)(); }); });
        return a;
    };
    acExportMemory =
        action(tr("&Export memory as TMX..."), "acExportMemory", &TOBLULangEditorForm::acExportMemoryExecute);
    acImportMemory = action(tr("&Import TMX into memory..."), "acImportMemory",
                            &TOBLULangEditorForm::acImportMemoryExecute);
    acImportGlossary = action(tr("Import &glossary (TBX, CSV)..."), "acImportGlossary",
                              &TOBLULangEditorForm::acImportGlossaryExecute);
    acExportGlossary = action(tr("Export g&lossary (TBX, CSV)..."), "acExportGlossary",
                              &TOBLULangEditorForm::acExportGlossaryExecute);
    // The suggestion panel's own menu.
    lvSuggestions->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    lvSuggestions->addActions(
        {acExportMemory, acImportMemory, separator, acImportGlossary, acExportGlossary});

    connect(lvEditor, &TLangEditorTreeView::FocusedRowChanged, this, [this] { UpdateGlossaryTerms(); });
    // The table's check "glossary" reads the same glossary.
    UseGlossaryForChecks(TLangEditorGlossary::LocationFor(ChosenMemoryLocation()));
}

TLangEditorGlossary &TOBLULangEditorForm::Glossary()
{
    // The team's glossary is on the server of the team's memory.
    if (!m_glossary)
        m_glossary =
            std::make_shared<TLangEditorGlossary>(TLangEditorGlossary::LocationFor(ChosenMemoryLocation()));
    return *m_glossary;
}

void TOBLULangEditorForm::UpdateGlossaryTerms()
{
    const TLangEditorRowPos pos = FocusedRow();
    const int langId = MemoryLanguageOf(m_localization);
    if (!m_table.IsValidPos(pos) || langId == 0 || m_table.Row(pos).DefaultValue.isEmpty()) {
        lbGlossary->hide();
        return;
    }
    // The terms of a language are read once, and again after an import.
    const QString target = MemoryLanguageTag(langId);
    if (target != m_glossaryLanguage) {
        m_glossaryIndex = Glossary().IndexFor(kTemplateLanguage, target);
        m_glossaryLanguage = target;
        m_glossaryError = Glossary().Error();
        // Read again a while later, not at every row: a team server that
        // does not answer holds the window for its connection timeout at
        // each try.
        if (!m_glossaryError.isEmpty())
            QTimer::singleShot(kGlossaryRetryMs, this, [this, target] {
                if (m_glossaryLanguage == target && !m_glossaryError.isEmpty())
                    m_glossaryLanguage.clear();
            });
    }
    // A glossary that cannot be read is no empty one: the panel says why.
    if (!m_glossaryError.isEmpty()) {
        lbGlossary->setText(m_glossaryError);
        lbGlossary->show();
        return;
    }
    const QString source = m_table.Row(pos).DefaultValue;
    QStringList terms;
    for (const TGlossaryFound &found : m_glossaryIndex.Find(source)) {
        const TGlossaryTerm &term = m_glossaryIndex.Terms()[size_t(found.Term)];
        QString text = source.mid(found.Start, found.Length) + QStringLiteral(" \u2192 ") + term.Target;
        if (!term.PartOfSpeech.isEmpty())
            text += QStringLiteral(" (") + term.PartOfSpeech + u')';
        if (!term.Note.isEmpty())
            text += QStringLiteral(" \u2014 ") + term.Note;
        // A term the text holds twice is shown once.
        if (!terms.contains(text))
            terms << text;
    }
    lbGlossary->setText(tr("Glossary: %1").arg(terms.join(QStringLiteral("  \u00B7  "))));
    lbGlossary->setVisible(!terms.isEmpty());
}

void TOBLULangEditorForm::acExportMemoryExecute()
{
    TBRKFileDialogParams params;
    params.Filter = TTmxFormat::OpenFilter();
    params.FileName = QStringLiteral("memory.tmx");
    if (!BRKUserDialogs().SaveFileName(this, params))
        return;
    TMemoryTmxResult result;
    Memory().Run([&](TLangEditorMemory &memory) { result = ExportMemoryTmx(memory, params.FileName); });
    if (!result.Error.isEmpty()) {
        ShowError(result.Error);
        return;
    }
    statusBar()->showMessage(
        tr("%1 units of the translation memory written to %2").arg(result.Units).arg(params.FileName));
}

void TOBLULangEditorForm::acImportMemoryExecute()
{
    TBRKFileDialogParams params;
    params.Filter = TTmxFormat::OpenFilter();
    if (!BRKUserDialogs().OpenFileName(this, params))
        return;
    TMemoryTmxResult result;
    Memory().Run([&](TLangEditorMemory &memory) { result = ImportMemoryTmx(memory, params.FileName); });
    if (!result.Error.isEmpty()) {
        ShowError(result.Error);
        return;
    }
    statusBar()->showMessage(tr("%1 units read from %2, %3 uses added to the translation memory")
                                 .arg(result.Units)
                                 .arg(params.FileName)
                                 .arg(result.Added));
    // What was left out is said where it is seen, not in a status line.
    if (!result.NotTaken.isEmpty())
        BRKUserDialogs().MessageBox(
            this, windowTitle(),
            tr("Uses added to the translation memory: %1. These units of %2 were left out:")
                    .arg(result.Added)
                    .arg(params.FileName) +
                QStringLiteral("\n\n") + RefusedEntriesText(result.NotTaken),
            QMessageBox::Warning, QMessageBox::Ok);
    RequestSuggestions(true);
}

namespace {

QString GlossaryFilter()
{
    return TTbxFormat::OpenFilter() + u'|' +
           QCoreApplication::translate("TOBLULangEditorForm", "CSV glossary") +
           QStringLiteral(" (*.csv)|*.csv");
}

} // namespace

void TOBLULangEditorForm::acImportGlossaryExecute()
{
    TBRKFileDialogParams params;
    params.Filter = GlossaryFilter();
    if (!BRKUserDialogs().OpenFileName(this, params))
        return;
    // A CSV file without language columns is of the open file's language; a
    // TBX file brings every language it has.
    const int langId = MemoryLanguageOf(m_localization);
    const bool csv = params.FileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    const TGlossaryFileResult result =
        ImportGlossaryFile(Glossary(), params.FileName, kTemplateLanguage,
                           csv && langId != 0 ? MemoryLanguageTag(langId) : QString());
    if (!result.Error.isEmpty()) {
        ShowError(result.Error);
        return;
    }
    m_glossaryLanguage.clear();
    UseGlossaryForChecks(TLangEditorGlossary::LocationFor(ChosenMemoryLocation()));
    RefreshTable();
    UpdateGlossaryTerms();
    statusBar()->showMessage(tr("%1 glossary terms read from %2: %3 added, %4 updated")
                                 .arg(result.Terms)
                                 .arg(params.FileName)
                                 .arg(result.Counts.Added)
                                 .arg(result.Counts.Updated));
    if (!result.NotTaken.isEmpty())
        BRKUserDialogs().MessageBox(this, windowTitle(),
                                    tr("Glossary terms added: %1. These entries of %2 were left out:")
                                            .arg(result.Counts.Added)
                                            .arg(params.FileName) +
                                        QStringLiteral("\n\n") + RefusedEntriesText(result.NotTaken),
                                    QMessageBox::Warning, QMessageBox::Ok);
}

void TOBLULangEditorForm::acExportGlossaryExecute()
{
    TBRKFileDialogParams params;
    params.Filter = GlossaryFilter();
    params.FileName = QStringLiteral("glossary.tbx");
    if (!BRKUserDialogs().SaveFileName(this, params))
        return;
    const TGlossaryFileResult result = ExportGlossaryFile(Glossary(), params.FileName);
    if (!result.Error.isEmpty()) {
        ShowError(result.Error);
        return;
    }
    statusBar()->showMessage(tr("%1 glossary terms written to %2").arg(result.Terms).arg(params.FileName));
}
