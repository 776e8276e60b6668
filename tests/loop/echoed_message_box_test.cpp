// Every box's text also reaches stderr, once, before the box is shown.
#include "echoed_message_box.hpp"

#include <gtest/gtest.h>

#include "support/fake_platform.hpp"

namespace tavir {
namespace {

TEST(EchoedMessageBox, WritesCaptionAndTextToStderrThenShowsTheBox) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "GoogleTest cannot capture stderr under node";
#endif
    testing::CallLog log;
    testing::FakeMessageBox shown(log);
    EchoedMessageBox box(shown);
    ::testing::internal::CaptureStderr();
    box.show("FSOUND_Init - Can't initialize player", "Error", box_error_flags);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: FSOUND_Init - Can't initialize player\n");
    EXPECT_EQ(log, testing::CallLog{"box Error 0x1010: FSOUND_Init - Can't initialize player"});
}

}  // namespace
}  // namespace tavir
