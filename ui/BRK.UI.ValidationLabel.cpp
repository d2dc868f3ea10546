// The validation label: a QLabel pair in a row. Its link look is set through
// the palette and the font rather than rich text, so the caption stays plain
// text that tests and the owner can read back unchanged.

#include "BRK.UI.ValidationLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

TBRKValidationLabel::TBRKValidationLabel(QWidget *parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    m_icon->setFixedSize(16, 16);
    m_icon->hide();
    layout->addWidget(m_icon);
    layout->addWidget(m_text, 1);
    m_text->setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TBRKValidationLabel::SetCaption(const QString &caption)
{
    m_text->setText(caption);
    // Assistive tools announce the label by what it says.
    setAccessibleName(caption);
}

QString TBRKValidationLabel::Caption() const
{
    return m_text->text();
}

void TBRKValidationLabel::SetIcon(const QIcon &icon)
{
    m_iconImage = icon;
    if (icon.isNull()) {
        m_icon->hide();
        return;
    }
    m_icon->setPixmap(icon.pixmap(QSize(16, 16), devicePixelRatio()));
    m_icon->show();
}

void TBRKValidationLabel::SetLink(bool link)
{
    m_link = link;
    ApplyStyle();
}

void TBRKValidationLabel::ApplyStyle()
{
    QFont font = m_text->font();
    font.setUnderline(m_link);
    m_text->setFont(font);
    if (m_link) {
        QPalette palette = this->palette();
        const bool dark = palette.color(QPalette::Window).lightness() < 128;
        palette.setColor(QPalette::WindowText, dark ? QColor(0x80, 0xA0, 0xFF) : QColor(0x00, 0x00, 0x80));
        m_text->setPalette(palette);
        setCursor(Qt::PointingHandCursor);
    } else {
        m_text->setPalette(QPalette()); // back to the label style's own colours
        unsetCursor();
    }
}

void TBRKValidationLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QWidget::mouseReleaseEvent(event);
}

void TBRKValidationLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        if (!m_iconImage.isNull())
            m_icon->setPixmap(m_iconImage.pixmap(QSize(16, 16), devicePixelRatio()));
        if (m_link)
            ApplyStyle();
    }
}
