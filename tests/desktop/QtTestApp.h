#pragma once
// Every test program of the desktop front end runs one QApplication on the
// offscreen platform, made before the first test and gone after the last.
#include <gtest/gtest.h>
#include <QApplication>

namespace testing_support {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kestravon-test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

// Lets posted events, and widgets deleted later, run their course.
inline void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace testing_support

// One per test program.
#define KV_QT_TEST_APP()                                       \
    [[maybe_unused]] static const auto* const kQtEnvironment = \
        ::testing::AddGlobalTestEnvironment(new testing_support::QtEnvironment)
