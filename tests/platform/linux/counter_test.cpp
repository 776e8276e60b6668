// The monotonic counter under the counter's contract, by the system's steady clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "contracts/counter_contract.hpp"
#include "platform/linux/monotonic_counter.hpp"

namespace tavir {
namespace {

// Supplies the contract's parameterised tests with a counter, a reference reading in seconds and a
// sleep that takes real time; the reference counts from an arbitrary epoch, so only the difference
// between two readings means anything.
double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using contract::CounterContract;

// The last lambda turns the subject's name into the test's suffix, so it must stay unique here and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Linux, CounterContract,
                         ::testing::Values(contract::CounterSubject{
                             "monotonic",
                             []() -> Counter& {
                                 // Static because the caller gets a reference that must outlive
                                 // this call; later calls return the same counter, with whatever
                                 // state it has by then.
                                 static MonotonicCounter counter;
                                 return counter;
                             },
                             steady_seconds,
                             [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavir
