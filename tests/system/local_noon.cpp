// The programs date what they write by the local clock, and the tests here compare what two runs of them
// wrote, or what one wrote with today's date. So that no test straddles midnight, this process, and every
// program that it starts, keeps the time of a zone in which it is now noon: the date stays for twelve hours.
#include <cstdlib>
#include <ctime>
#include <string>

namespace ordax::test {
namespace {

[[maybe_unused]] const bool kAtNoon = [] {
    const std::time_t hour = std::time(nullptr) / 3600 % 24;
    // A zone's offset is the hours that its clock is behind the universal one.
    ::setenv("TZ", ("NOON" + std::to_string(hour - 12)).c_str(), 1);
    ::tzset();
    return true;
}();

}  // namespace
}  // namespace ordax::test
