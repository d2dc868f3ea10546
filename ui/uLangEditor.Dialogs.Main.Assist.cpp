// Translator assistance in the main window: the suggestion panel and the
// commands of the translation memory, the consistency view and the spelling
// hooks of the editors. The logic is the model's (Memory, Consistency,
// Spelling units); this file only wires it to the window.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.Platform.Locales.h"
#include "uLangEditor.SpellHighlighter.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.Undo.h"
#include "uLangEditorCore.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

namespace {

// The limit comes from the digit keys: Qt::Key_0 + n is a digit key only up to n = 9, and n = 10
// would already be the colon. CreateAssistance and ShowSuggestions both rely on it.
constexpr int kShortcutSuggestions = 9;

// Puts each text in typographic quotes and joins them with a middle dot, so two variants read
// “Save”  ·  “Store”. An empty list gives an empty string.
QString Quoted(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted << u'\u201C' + text + u'\u201D';
    return quoted.join(QStringLiteral("  \u00B7  "));
}

} // namespace

void TOBLULangEditorForm::CreateAssistance()
{
    CreateReviewMarks();
    CreateSpellingCommands();
    pnlAssist = new QWidget(pnlMain);
    pnlAssist->setObjectName(QStringLiteral("pnlAssist"));
    auto *layout = new QVBoxLayout(pnlAssist);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    lbVariants = new QLabel(pnlAssist);
    lbVariants->setObjectName(QStringLiteral("lbVariants"));
    lbVariants->setWordWrap(true);
    lbVariants->hide();
    lvSuggestions = new QListWidget(pnlAssist);
    lvSuggestions->setObjectName(QStringLiteral("lvSuggestions"));
    lvSuggestions->setAccessibleName(tr("Suggestions from the translation memory"));
    lvSuggestions->setFocusPolicy(Qt::ClickFocus);
    // A thin strip: four suggestions in view, the table keeps the room.
    lvSuggestions->setFixedHeight(lvSuggestions->fontMetrics().height() * 4 + 8);
    layout->addWidget(lbVariants);
    layout->addWidget(lvSuggestions);
    if (auto *mainLayout = qobject_cast<QBoxLayout *>(pnlMain->layout()))
        mainLayout->insertWidget(mainLayout->indexOf(lvEditor) + 1, pnlAssist);

    for (int n = 1; n <= kShortcutSuggestions; ++n) {
        auto *take = new QAction(tr("Take suggestion %1").arg(n), pnlAssist);
        take->setObjectName(QStringLiteral("acTakeSuggestion%1").arg(n));
        take->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)));
        // On the panel, not in a menu: the list itself shows what each takes.
        pnlAssist->addAction(take);
        connect(take, &QAction::triggered, this,
                [this, n] { RunCommand([this, n] { TakeSuggestion(n - 1); }); });
    }
    connect(lvSuggestions, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const int row = lvSuggestions->row(item);
        RunCommand([this, row] { TakeSuggestion(row); });
    });

    acFillFromMemory = new QAction(tr("&Fill from memory"), this);
    acFillFromMemory->setObjectName(QStringLiteral("acFillFromMemory"));
    acFillFromMemory->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    addAction(acFillFromMemory);
    miEdit->insertAction(acJumpToPrevError, acFillFromMemory);
    connect(acFillFromMemory, &QAction::triggered, this,
            [this] { RunCommand([this] { acFillFromMemoryExecute(); }); });

    acShowInconsistent = new QAction(tr("Show &inconsistent translations only"), this);
    acShowInconsistent->setObjectName(QStringLiteral("acShowInconsistent"));
    acShowInconsistent->setCheckable(true);
    miView->addAction(acShowInconsistent);
    connect(acShowInconsistent, &QAction::triggered, this,
            [this] { RunCommand([this] { acShowInconsistentExecute(); }); });

    connect(lvEditor, &TLangEditorTreeView::FocusedRowChanged, this, [this] {
        RequestSuggestions();
        UpdateVariants();
    });
    // The in-place editor is made by the table's delegate; it gets the
    // spelling when it first takes the focus. The view notes its editor only
    // after focusing it, hence the check from the event loop.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(now);
        if (!editor || editor->parentWidget() != lvEditor->viewport())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, editor] {
                if (!editor || editor != lvEditor->Editor() || lvEditor->EditedColumn() != 2 ||
                    editor->property("oblu.spelling").toBool())
                    return;
                editor->setProperty("oblu.spelling", true);
                AttachSpelling(*editor, [this] { return Speller(); });
            },
            Qt::QueuedConnection);
    });
}

TLangEditorMemoryService &TOBLULangEditorForm::Memory()
{
    if (!m_memory) {
        m_memory = std::make_unique<TLangEditorMemoryService>(ChosenMemoryLocation());
        // A feed that stored nothing (a read-only, locked or damaged memory,
        // a full disk) is said where the window says what happens in the
        // background; the translator's document is not touched by it.
        m_memory->SetProblemHandler(this, [this](const QString &error) { statusBar()->showMessage(error); });
    }
    return *m_memory;
}

// True if the search box, the invalid-only view or the inconsistent view may hide rows.
// acShowInconsistent is tested for null because CreateAssistance makes it later than the other
// two.
bool TOBLULangEditorForm::TableFiltered() const
{
    return !edSearch->text().isEmpty() || acShowInvalidOnly->isChecked() ||
           (acShowInconsistent && acShowInconsistent->isChecked());
}

void TOBLULangEditorForm::FeedMemory()
{
    const int langId = MemoryLanguageOf(m_localization);
    if (langId == 0 || m_fileName.isEmpty())
        return;
    // A feed of the file still under way is out of date: it stops, and this
    // one stores the file as it is now.
    Memory().CancelFeeds(m_fileName);
    // A fuzzy match not yet reviewed is no translation to remember.
    if (TableFiltered()) {
        std::vector<TLangEditorMemoryUnit> units = MemoryUnitsOf(m_localization, m_template, m_fileName);
        std::erase_if(units, [this](const TLangEditorMemoryUnit &unit) {
            const auto taken = m_toReview.constFind(unit.Key);
            return taken != m_toReview.constEnd() && *taken == unit.Target;
        });
        Memory().Feed(langId, m_fileName, std::move(units));
    } else {
        // The table just filled holds every entry: its rows' strings go to
        // the memory's worker, which makes the units of them after the table
        // is shown.
        Memory().Feed(langId, m_fileName, MemoryFeedOf(m_table), m_toReview);
    }
    RequestSuggestions(true);
}

void TOBLULangEditorForm::RequestSuggestions(bool afterFeeds)
{
    const quint64 serial = ++m_lookupSerial;
    const TLangEditorRowPos pos = FocusedRow();
    const int langId = MemoryLanguageOf(m_localization);
    if (!m_table.IsValidPos(pos) || langId == 0 || m_table.Row(pos).DefaultValue.isEmpty()) {
        ShowSuggestions({});
        return;
    }
    Memory().Lookup(
        langId, m_table.Row(pos).DefaultValue, this,
        [this, serial](std::vector<TLangEditorMemoryMatch> matches, const QString &error) {
            if (serial != m_lookupSerial)
                return;
            ShowSuggestions(std::move(matches));
            // A memory that cannot be searched is no empty memory: the panel
            // says why instead of "no suggestions", and so does the status
            // bar (a team server that went away; the memory connects again
            // by itself at its next lookup).
            if (!error.isEmpty()) {
                statusBar()->showMessage(error);
                lvSuggestions->clear();
                auto *problem = new QListWidgetItem(error, lvSuggestions);
                problem->setFlags(Qt::NoItemFlags);
                problem->setToolTip(error);
            }
        },
        afterFeeds);
}

void TOBLULangEditorForm::ShowSuggestions(std::vector<TLangEditorMemoryMatch> matches)
{
    // The row's own value is in the memory as soon as its file was fed: it
    // is no suggestion, and would vouch for itself (a typo at 100 %).
    if (const TLangEditorRowPos pos = FocusedRow(); m_table.IsValidPos(pos)) {
        const QString &own = m_table.Row(pos).TranslatedValue;
        std::erase_if(matches, [&](const TLangEditorMemoryMatch &match) { return match.Target == own; });
    }
    m_suggestions = std::move(matches);
    lvSuggestions->clear();
    if (m_suggestions.empty() && m_table.IsValidPos(FocusedRow())) {
        auto *none = new QListWidgetItem(tr("No suggestions from the translation memory"), lvSuggestions);
        none->setFlags(Qt::NoItemFlags);
    }
    for (size_t i = 0; i < m_suggestions.size(); ++i) {
        const TLangEditorMemoryMatch &match = m_suggestions[i];
        // "Ctrl+1   100 %   Übernehmen   — used in OBLU-German.lng: Common\Apply"; the
        // places in full as the tooltip.
        QString text =
            QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + int(i) + 1)).toString(QKeySequence::NativeText);
        if (i >= kShortcutSuggestions)
            text.clear();
        text = text.leftJustified(8) + QStringLiteral("%1 %   ").arg(match.Similarity, 3) + match.Target;
        if (match.Similarity < 100) {
            text += QStringLiteral("   \u2190 ") + match.Source;
        } else if (!match.Places.isEmpty()) {
            QStringList places;
            for (const QString &place : match.Places)
                places << QFileInfo(place).fileName();
            text += QStringLiteral("   \u2014 ") + tr("used in %1").arg(places.join(QStringLiteral(", ")));
        }
        auto *item = new QListWidgetItem(text, lvSuggestions);
        item->setToolTip(match.Places.join(u'\n'));
    }
}

void TOBLULangEditorForm::TakeSuggestion(int index)
{
    const TLangEditorRowPos pos = FocusedRow();
    if (index < 0 || size_t(index) >= m_suggestions.size() || !m_table.IsValidPos(pos))
        return;
    const QString value = m_suggestions[size_t(index)].Target;
    const bool fuzzy = m_suggestions[size_t(index)].Similarity < 100;
    // An open editor on the row takes the text and applies it, so the change
    // is the editor's one step.
    if (lvEditor->IsEditing() && lvEditor->EditedPos() == pos && lvEditor->EditedColumn() == 2) {
        lvEditor->SetEditorText(value);
        lvEditor->ApplyEditor();
    } else {
        SetTranslatedValue(pos, value);
    }
    MarkToReview(pos, fuzzy);
}

void TOBLULangEditorForm::acFillFromMemoryExecute()
{
    TLangEditorUndoStep undoStep(*this, tr("Fill from memory"));
    // The window waits for the memory (ahead of queued feeds) while the
    // worker writes the document; a locked memory answers within its busy
    // timeout.
    TLangEditorFillResult result;
    qsizetype remembered = -1; // translations into the file's language, asked when nothing was filled
    Memory().Run([&](TLangEditorMemory &memory) {
        result = FillFromMemory(memory, m_localization, m_template);
        if (result.Error.isEmpty() && result.Filled == 0)
            remembered = memory.UnitCount(MemoryLanguageOf(m_localization));
    });
    if (!result.Error.isEmpty()) {
        ShowError(result.Error);
        return;
    }
    const qsizetype filled = result.Filled;
    if (filled > 0) {
        SetModified(true);
        RefreshTable();
        undoStep.Commit();
    }
    QString done = tr("filled from the translation memory: %1").arg(filled);
    if (filled == 0) {
        done += u' ' + (remembered == 0
                            ? tr("(the memory holds no translations into this language yet; they "
                                 "are remembered as files are saved)")
                            : tr("(no entry still to translate has its template text in the memory)"));
    }
    lbProgress->setText(lbProgress->text() + QStringLiteral("  \u2014  ") + done);
    lbProgress->setVisible(true);
}

void TOBLULangEditorForm::acShowInconsistentExecute()
{
    RefreshTable();
    UpdateVariants();
}

void TOBLULangEditorForm::UpdateVariants()
{
    const TLangEditorRowPos pos = FocusedRow();
    // No hint is asked for unless the view is on and a row is focused. The pointer is used only
    // within this call.
    const TLangEditorConsistencyHint *hint =
        acShowInconsistent->isChecked() && m_table.IsValidPos(pos)
            ? m_consistency.Hint(m_table.Row(pos).Section, m_table.Row(pos).Key)
            : nullptr;
    QStringList lines;
    if (hint && !hint->Translations.isEmpty())
        lines << tr("This text is translated differently: %1").arg(Quoted(hint->Translations));
    if (hint && !hint->Sources.isEmpty())
        lines << tr("This translation stands for different texts: %1").arg(Quoted(hint->Sources));
    lbVariants->setText(lines.join(u'\n'));
    lbVariants->setVisible(!lines.isEmpty());
}

// The speller stays owned by the window and is null without a dictionary. A change of language
// replaces it, so callers should ask again instead of keeping the pointer; AttachSpelling is given
// a function for that reason.
TLangEditorSpeller *TOBLULangEditorForm::Speller()
{
    UpdateSpeller();
    return m_speller.get();
}

void TOBLULangEditorForm::UpdateSpeller()
{
    const int langId = MemoryLanguageOf(m_localization);
    if (langId == m_spellerLangId)
        return;
    m_spellerLangId = langId;
    m_speller = TLangEditorSpeller::Create(langId);
    if (m_speller || langId == 0 || m_namedWithoutDictionary.contains(langId))
        return;
    m_namedWithoutDictionary << langId;
    statusBar()->showMessage(tr("No spelling dictionary is installed for %1; spelling is not checked")
                                 .arg(BRKLocaleDisplayNameIn(quint32(langId), QLocale().name())));
}
