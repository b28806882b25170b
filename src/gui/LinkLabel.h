#pragma once

#include <QLabel>

#include <functional>

// A label that acts as a link: a click runs its action, and while the mouse is over it the
// text is underlined (and, when asked, blue). From the keyboard, Tab reaches it (underlined
// while it has the focus) and Enter or Space runs it.
class TLinkLabel : public QLabel
{
    Q_OBJECT

public:
    TLinkLabel(const QString& text, std::function<void()> clicked, QWidget* parent = nullptr);

    void SetBlueWhenHovered(bool blue) { FBlueWhenHovered = blue; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetHovered(bool hovered);

    std::function<void()> FClicked;
    bool FBlueWhenHovered = false;
};
