/*
 * Holds the table of keyboard help and shows it in a modal dialog. The constructor turns each
 * entry of key_help into a row, then measures the filled table to fix its least height and the
 * dialog's size. The text is for reading only, so a new entry here adds a row but no key handling.
 */
#include "window/keys_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace avilo {

const KeyHelp key_help[] = {
    {"s / x", "full throttle / throttle closed"},
    {"a / z", "throttle up / down a tenth"},
    {"8 / 2", "elevator down / up a tenth (2 climbs, 8 dives); 0 centres the elevator"},
    {"4 / 6", "aileron a tenth to the left / right; 5 centres the aileron"},
    {"k / l", "the joystick's aileron trim a step to the left / right"},
    {"u / n", "the joystick's elevator trim a step up / down (u climbs)"},
    {"+ / -", "zoom in / out"},
    {"i", "restart (the same as File, Restart)"},
    {"j", "joystick on or off"},
    {"t", "joystick's third axis drives the throttle, on or off"},
    {"p", "pause with the window shown, or go on (the same as Flight, Pause)"},
    {"m", "while the sound is on, mute it or hear it again (the same as Sound, Mute)"},
    {"Escape", "minimise the window, which pauses the simulation"},
    {"Space", "take over from a replay (File, Replay flight)"},
};
// Counted here because the header declares the array without its size; the 14 entries give 14
// rows.
const int key_help_count = static_cast<int>(sizeof key_help / sizeof key_help[0]);

KeysDialog::KeysDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("Keys");
    setWindowTitle("Keys");
    setModal(true);

    auto* table = new QTableWidget(key_help_count, 2, this);
    table->setObjectName("keys");
    table->setHorizontalHeaderLabels({"Key", "What it does"});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    for (int row = 0; row < key_help_count; ++row) {
        table->setItem(row, 0, new QTableWidgetItem(key_help[row].keys));
        table->setItem(row, 1, new QTableWidgetItem(key_help[row].what));
    }
    // Columns come before rows, since wrapped text takes its height from the column's width.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // Tall enough for every row, the last one (Space) included, whatever the style's row height.
    const int frame = 2 * table->frameWidth();
    // The hidden vertical header still adds up the row heights, so this must follow the filling
    // and resizing. A header of 25, rows of 420 and a frame of 2 make 447.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() + frame);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in Qt, so the box emits rejected when it is pressed.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buttons);
    // The layout is filled by now, so the hint counts the table's least height. A hinted width of
    // 480 becomes 560, and 700 stays.
    resize(std::max(560, sizeHint().width()), sizeHint().height());
}

void show_keys_dialog(QWidget* owner) {
    // The dialog lives on the stack: exec returns once it closes, and its child widgets go with
    // it.
    KeysDialog dialog(owner);
    dialog.exec();
}

}  // namespace avilo
