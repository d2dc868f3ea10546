// The About box. The link goes through the dialog seam, so a test clicking it
// opens nothing.

#include "uLangEditor.Dialogs.About.h"

#include "BRK.Utils.FileSystem.h"
#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditor.Version.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef OBLU_DOCUMENTATION_URL
// DocumentationUrl() pastes this macro into QStringLiteral, so a build that sets it has to define
// it as a quoted string literal.
#define OBLU_DOCUMENTATION_URL ""
#endif
#ifndef OBLU_SOURCE_README
#define OBLU_SOURCE_README ""
#endif

namespace {

// The parent owns the label, so callers keep the pointer without deleting it.
QLabel *CentredLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

} // namespace

TOBLULangEditorAboutForm::TOBLULangEditorAboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOBLULangEditorAboutForm"));
    setWindowTitle(tr("About"));
    // A dialog border with only the close box, and a fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    pnlFrame = new QFrame(this);
    pnlFrame->setObjectName(QStringLiteral("pnlFrame"));
    pnlFrame->setFrameShape(QFrame::StyledPanel);
    pnlFrame->setFrameShadow(QFrame::Sunken);
    layout->addWidget(pnlFrame, 1);

    auto *frame = new QVBoxLayout(pnlFrame);
    lbName = CentredLabel(QStringLiteral("OBLU Localization Editor"), "lbName", pnlFrame);
    QFont nameFont = lbName->font();
    nameFont.setBold(true);
    // Scales the style's own size instead of fixing one: a 10 point font becomes 14 points.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
    lbName->setFont(nameFont);
    frame->addWidget(lbName);

    const TBRKAppVersion version = LangEditorVersion();
    lbVersion = CentredLabel(LangEditorVersionText() + u' ' + version.BuildDateText(), "lbVersion", pnlFrame);
    frame->addWidget(lbVersion);
    // The stretch takes the spare height, keeping name and version at the top and the other two
    // labels at the bottom.
    frame->addStretch(1);

    lbAuthor = CentredLabel(tr("Language files of the OBLU product family"), "lbAuthor", pnlFrame);
    frame->addWidget(lbAuthor);
    lbLink = CentredLabel(tr("Documentation"), "lbLink", pnlFrame);
    QFont linkFont = lbLink->font();
    linkFont.setUnderline(true);
    lbLink->setFont(linkFont);
    lbLink->setCursor(Qt::PointingHandCursor);
    lbLink->setToolTip(DocumentationUrl().toDisplayString());
    // QLabel has no clicked signal, so the dialog watches the label's events and eventFilter picks
    // out the click.
    lbLink->installEventFilter(this);
    frame->addWidget(lbLink);

    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // The size includes the 8 pixel margins, which leaves 329 - 16 = 313 pixels of width for the
    // frame; a longer translation does not widen the dialog.
    setFixedSize(329, 159);
}

void TOBLULangEditorAboutForm::Execute(QWidget *owner)
{
    // The dialog lives on the stack, so it is gone when Execute returns. The result is dropped
    // because OK and the close box mean the same here.
    TOBLULangEditorAboutForm dialog(owner);
    BRKUserDialogs().RunModal(dialog);
}

// Runs once for the tooltip and again at each click, so a README.md added or removed while the box
// is open changes what the click opens but not the tooltip.
QUrl TOBLULangEditorAboutForm::DocumentationUrl()
{
    const QString address = QStringLiteral(OBLU_DOCUMENTATION_URL);
    if (!address.isEmpty())
        return QUrl(address);
    // The name is appended without a separator, so the folder has to end in one.
    const QString beside = PathExeFolder() + QStringLiteral("README.md");
    if (FileExists(beside))
        return QUrl::fromLocalFile(beside);
    const QString source = QStringLiteral(OBLU_SOURCE_README);
    if (!source.isEmpty() && FileExists(source))
        return QUrl::fromLocalFile(source);
    return {};
}

void TOBLULangEditorAboutForm::lbLinkClick()
{
    const QUrl url = DocumentationUrl();
    if (url.isValid() && !url.isEmpty())
        BRKUserDialogs().OpenUrl(url);
}

bool TOBLULangEditorAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come before the cast: only then is the event known to be a QMouseEvent.
    if (watched == lbLink && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lbLinkClick();
        // True ends the handling here, so the label never sees this release; other events take the
        // base class's path.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
