#pragma once

#include <QLabel>

#include <functional>

// A label that acts as a link: a click runs its action, and while the mouse is over it the
// text is underlined (and, when asked, blue).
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

private:
    void SetHovered(bool hovered);

    std::function<void()> FClicked;
    bool FBlueWhenHovered = false;
};
