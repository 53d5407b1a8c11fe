/*
 * Implements the window tests' helpers. The watcher polls on a zero-interval timer for the active
 * modal message box, records its text and object name, runs onOpen and answers the box. The
 * factories build the window and optionally show it, and the list readers and colour distance read
 * what the window displays. The watcher only acts while an event loop runs, such as the nested one
 * a modal box enters.
 */
#include "testsupport.h"

#include "unit1.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>

MessageBoxWatcher::MessageBoxWatcher(QMessageBox::StandardButton answer) : m_answer(answer)
{
    // With interval 0 the timer fires on every pass of the event loop, including the modal box's
    // own loop, so the box is answered from inside it.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxWatcher::poll);
    m_timer.start();
}

void MessageBoxWatcher::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // A box not yet visible is left for a later poll.
    if (!box || !box->isVisible())
        return;
    m_texts.append(box->text());
    m_objectNames.append(box->objectName());
    if (onOpen)
        onOpen();
    // If the box has no button of the asked kind, reject() closes it as Escape would.
    if (QAbstractButton *button = box->button(m_answer))
        button->click();
    else
        box->reject();
}

std::unique_ptr<TestForm1> createWindow()
{
    return std::make_unique<TestForm1>();
}

std::unique_ptr<TestForm1> createShownWindow()
{
    auto window = createWindow();
    window->show();
    // qFatal ends the program, because a function returning a value cannot use QVERIFY.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the window was never exposed");
    return window;
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

namespace {

// The texts of a list that gives them by row.
template <typename List>
QStringList rowTexts(const List *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->itemText(row));
    return texts;
}

} // namespace

QStringList itemTexts(const HistoryList *list)
{
    return rowTexts(list);
}

QStringList itemTexts(const QComboBox *list)
{
    return rowTexts(list);
}

int colourDistance(const QColor &a, const QColor &b)
{
    // For example, (10, 20, 30) against (13, 20, 25) differ by 3, 0 and 5, giving 5.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}
