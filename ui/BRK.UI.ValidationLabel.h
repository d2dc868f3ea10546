#pragma once
// A label with a small icon in front of its text that can act as a link:
// the validation labels of the editor window (the validation banner and the
// banner about incomplete information).
//
// Behaviour callers rely on:
// - SetLink(true) draws the text underlined in the link colour (navy, or a
//   light blue on a dark palette) with a pointing-hand cursor; Clicked is
//   emitted for every left click, link or not, so the owner decides.
// - An empty icon leaves no gap in front of the text.

#include <QIcon>
#include <QWidget>

class QLabel;

class TBRKValidationLabel : public QWidget {
    Q_OBJECT
public:
    explicit TBRKValidationLabel(QWidget *parent = nullptr);

    void SetCaption(const QString &caption);
    QString Caption() const;
    void SetIcon(const QIcon &icon);
    void SetLink(bool link);
    bool IsLink() const { return m_link; }

    QLabel *TextLabel() const { return m_text; }

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ApplyStyle();

    QLabel *m_icon;
    QLabel *m_text;
    QIcon m_iconImage;
    bool m_link = false;
};
