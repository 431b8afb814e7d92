#pragma once
// Drives the Qt front end as a user does under the offscreen platform: clicks,
// keys, answers to boxes, and screenshots under the build folder.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/QtTestApp.h"

namespace testing_support {

inline void Screenshot(QWidget* window, const char* name) {
    QDir().mkpath(KV_SCREENSHOT_DIR);
    const QString path = QStringLiteral(KV_SCREENSHOT_DIR "/%1.png").arg(QLatin1String(name));
    EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
}

// Runs fn on the next modal window once it shows; the test goes on when it closes.
inline void WhenModal(std::function<void(QWidget*)> fn) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        fn(w);
    });
    timer->start();
}

struct Box {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

inline void Answer(Box& seen, QMessageBox::StandardButton answer) {
    WhenModal([&seen, answer](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            ADD_FAILURE() << "expected a message box";
            w->close();
            return;
        }
        seen = {box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text().remove('&');
        box->button(answer)->click();
    });
}

// Answers the boxes that come one after another, each as given, noting each.
inline void AnswerInTurn(std::vector<std::pair<Box*, QMessageBox::StandardButton>> answers) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto next = std::make_shared<std::size_t>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, answers, next] {
        // An answered box hides at once: a box still showing is the next one.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        auto [seen, answer] = answers[*next];
        *seen = {box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton* b : box->buttons()) seen->buttons << b->text().remove('&');
        if (++*next == answers.size()) {
            timer->stop();
            timer->deleteLater();
        }
        box->button(answer)->click();
    });
    timer->start();
}

inline void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), static_cast<Qt::Key>(key), modifiers);
    Settle();  // a box answered on the way gives the window back its activation
}

inline void Type(const std::string& text) {
    for (char c : text) QTest::keyClick(static_cast<QWidget*>(nullptr), c);
}

inline void ClickOn(QWidget* w, QPoint at = {}) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
    Settle();
}

}  // namespace testing_support
