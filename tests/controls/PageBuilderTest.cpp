#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>

#include "controls/PageBuilder.h"

namespace {

// A password edit shows its text while it has the focus. A page destroyed
// with the focus in one (its window stays) takes the focus from the edit
// while the edit is being destroyed, when it is no longer a line edit: that
// focus loss must not reach into it (the sanitized build stops at the first
// call into the destroyed edit).
TEST(PageBuilder, APasswordEditShowsItsTextOnlyWhileFocusedAndClosesWithTheFocus) {
    QWidget window;
    auto page = std::make_unique<QWidget>(&window);
    PageBuilder b(page.get());
    QLineEdit* first = b.PasswordEdit(1009, {0, 0, 60, 12});
    QLineEdit* second = b.PasswordEdit(1010, {0, 20, 60, 12});
    first->setText("111111");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    first->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(first->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(second->echoMode(), QLineEdit::Password);
    second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(first->echoMode(), QLineEdit::Password);
    EXPECT_EQ(second->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(first->text(), "111111");

    ASSERT_EQ(QApplication::focusWidget(), second);
    page.reset();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

}  // namespace
