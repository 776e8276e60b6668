// Every box's text also reaches stderr, once, before the box is shown.
#include "echoed_message_box.hpp"

#include <gtest/gtest.h>

#include "support/fake_platform.hpp"
#include "support/message_file.hpp"

namespace tavir {
namespace {

TEST(EchoedMessageBox, WritesCaptionAndTextToStderrThenShowsTheBox) {
    testing::CallLog log;
    testing::FakeMessageBox shown(log);
    testing::MessageFile echo;
    EchoedMessageBox box(shown, echo.get());
    box.show("FSOUND_Init - Can't initialize player", "Error", box_error_flags);
    EXPECT_EQ(echo.text(), "Error: FSOUND_Init - Can't initialize player\n");
    EXPECT_EQ(log, testing::CallLog{"box Error 0x1010: FSOUND_Init - Can't initialize player"});
}

}  // namespace
}  // namespace tavir
