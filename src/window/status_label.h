#pragma once

#include <QLabel>
#include <QString>
#include <functional>

namespace avilo {

// A text of the status bar. The bar keeps the window's size, so a text longer than the room the
// bar gives it is cut; it then ends in an ellipsis, shows whole as the label's tooltip, and a
// click on it calls the details handler (the window shows the whole text in a box). text() is
// always the whole text.
class StatusLabel final : public QLabel {
public:
    explicit StatusLabel(QWidget* parent);

    // Sets the text only when it changed, so that an unchanged bar is not laid out and drawn again.
    void show_text(const QString& text);
    // Shows text with whole as its tooltip at every length, for a text that is a short form of
    // whole (a file's name for its path).
    void show_text(const QString& text, const QString& whole);
    // Whether the text is longer than the label shows.
    bool cut() const;
    void on_details(std::function<void(const QString&)> details) { details_ = std::move(details); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fit();  // the tooltip and the cursor, for the text and the size now

    std::function<void(const QString&)> details_;
    QString whole_;  // the tooltip of a short form, else empty
};

}  // namespace avilo
