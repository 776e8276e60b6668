// Every box's text also reaches stderr, once, before the box is shown.
#include "loop/echoed_message_box.hpp"

#include <gtest/gtest.h>

#include "platform/null/null_platform.hpp"
#include "support/message_file.hpp"

namespace tavir {
namespace {

TEST(EchoedMessageBox, WritesCaptionAndTextToStderrThenShowsTheBox) {
    null::CallLog log;
    null::NullMessageBox shown(log);
    testing::MessageFile echo;
    EchoedMessageBox box(shown, echo.get());
    box.show("FSOUND_Init - Can't initialize player", "Error", BoxKind::error);
    EXPECT_EQ(echo.text(), "Error: FSOUND_Init - Can't initialize player\n");
    EXPECT_EQ(log, null::CallLog{"box Error error: FSOUND_Init - Can't initialize player"});
}

}  // namespace
}  // namespace tavir
