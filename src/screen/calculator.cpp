/*
 * Works out a typed sum and runs the small window in which the operator types it. Sum reads the
 * text once from left to right: Terms calls Factors, Factors calls Operand, and Operand calls
 * Terms again for a bracket, all taking characters off the front of one shared rest, so that * and
 * / bind before + and -. Calculate turns the outcome into text, and RunPopupUtility calls it after
 * each edit until a result is taken or Esc is pressed.
 */
#include "screen/calculator.h"

#include <cmath>

#include "screen/entry_screen.h"
#include "screen/line_editor.h"

namespace ordax {
namespace {

constexpr int kWidth = 44;
constexpr Colour kCalculatorColours{15, 1};

/// What cannot be read becomes a NaN, which every operation passes on.
class Sum {
public:
    explicit Sum(std::string_view text) : rest_{text} {}

    double Whole() {
        const double value = Terms();
        Take('=');
        // One "=" at the end is allowed, but anything left after it spoils the sum: "2+3=" gives 5
        // and "2+3 4" a NaN.
        return IsBlank(rest_) ? value : NAN;
    }

private:
    double Terms() {
        double value = Factors();
        for (;;) {
            if (Take('+')) {
                value += Factors();
            } else if (Take('-')) {
                value -= Factors();
            } else {
                return value;
            }
        }
    }

    double Factors() {
        double value = Operand();
        for (;;) {
            if (Take('*')) {
                value *= Operand();
            } else if (Take('/')) {
                const double divisor = Operand();
                // Without the test, 1/(1/0) would pass through infinity and come out as 0.
                value = divisor == 0 ? NAN : value / divisor;
            } else {
                return value;
            }
        }
    }

    double Operand() {
        if (Take('-')) return -Operand();
        double value = NAN;
        if (Take('(')) {
            value = Terms();
            if (!Take(')')) return NAN;
        } else {
            const std::string_view digits = rest_.substr(0, rest_.find_first_not_of("0123456789."));
            rest_.remove_prefix(digits.size());
            if (!digits.empty() && std::ranges::count(digits, '.') <= 1) value = NumberValue(digits);
        }
        // The percent sign belongs to the operand alone: 200*15% is 30, and 100+10% is 100.1, not
        // 110.
        return Take('%') ? value / 100 : value;
    }

    bool Take(char sign) {
        rest_ = Trim(rest_);
        return TakePrefix(rest_, {&sign, 1});
    }

    std::string_view rest_;
};

}  // namespace

std::optional<std::string> Calculate(std::string_view sum) {
    constexpr double kLargest = 1e13;
    constexpr double kHalfCent =
        0.00500001;  // A little more, for halves that binary fractions fall short of.
    const double value = Sum{sum}.Whole();
    if (std::isnan(value) || std::abs(value) >= kLargest) return std::nullopt;
    std::string result = CutToCents(value, kHalfCent);
    if (result.ends_with(".00")) result.resize(result.size() - 3);
    return result == "-0" ? "0" : result;
}

std::optional<std::string> RunPopupUtility(Workstation& station, std::string_view start) {
    const Window window{
        station.console, 4, kWidth, kCalculatorColours, "Calculator", "<F9>=Take the result   <Esc>=Close"};
    window.SetLine(0, "Type a sum with + - * / % ( ), then <Enter>.");
    const InputLine line{
        .row = window.screenRow(1), .column = window.screenColumn(), .length = kWidth, .answerMode = true};
    std::optional<LineEditor> editor{std::in_place, station, line, Calculate(start) ? Trim(start) : ""};
    std::optional<std::string> shown;
    for (;;) {
        const LineInput input = editor->Edit();
        if (input.exitCode == ExitCode::ExitEscape) return std::nullopt;
        std::optional<std::string> result = Calculate(input.text);
        // A second <Enter> takes the result that the first one showed. It is the results that are
        // compared, so 2+3 followed by 1+4 is taken as well.
        if (result && (input.exitKey == ExitKey::CompleteRecord || result == shown)) return result;
        // After a result the next character begins a new sum; a faulty one stays to be put right.
        if (result) {
            editor.emplace(station, line, input.text);
        } else {
            station.console.Beep();
        }
        window.SetLine(3,
                       result ? Concat("= ", *result, "   <Enter> takes it.") : "That cannot be worked out.");
        // A faulty sum empties this, so the next good result is shown once before <Enter> can take
        // it.
        shown = result;
    }
}

}  // namespace ordax
