// TYPELIST: the media types of the selection in key order, with their defaults.
#include "common/print_image.h"
#include "records/selections.h"
#include "reports/list_report.h"
#include "reports/programs.h"

namespace ordax {
namespace {

// Four masks print one media type. The fields between backslashes are filled in the order of the
// arguments in PrintRecord, and they stand under the headings of PrintHeadings, so a field that is
// moved or added must be changed in all three places.
constexpr std::string_view kMarkupLine =
    R"( \  \ \                              \  \          \   \ \ \                              \ \     \ \    \ \   \  MKUP  \     \ \ \)";
constexpr std::string_view kCommissionLine =
    R"(      \                                          \         \                  \                            \   \  COMM  \     \ \ \)";
constexpr std::string_view kRebateLine =
    R"(                                                                                                                  REBT  \     \ \ \)";
constexpr std::string_view kNetLine =
    R"(      \            \ \\                                                                                           NET   \     \ \ \)";

// These are positions in the list of ranges that ParseTypeListSelection builds, clients first and
// media types second. Both must keep the same order, or MatchesRanges would test a code against
// the wrong limits.
enum RangeIndex { kClients, kMediaTypes };

ListReport::Definition ParseTypeListSelection(const TypeListSelection& selection) {
    return {"Print Media Type List",
            " PRINTING MEDIA TYPE LIST ",
            {{selection.clientFrom, selection.clientTo, kClientTooLow},
             {selection.mediaTypeFrom, selection.mediaTypeTo, kMediaTypeTooLow}},
            selection.outputDevice.letter()};
}

class TypeListReport final : public ListReport {
public:
    TypeListReport(Workstation& station, const TypeListSelection& selection)
        : ListReport{station, ParseTypeListSelection(selection)} {
        // The low ends of both ranges go straight into the file's own record, because Read passes
        // an operation and no key. The members are already built when this body runs, so type_ is
        // bound by then.
        type_.clientCode = selection.clientFrom;
        type_.mediaType = selection.mediaTypeFrom;
    }

private:
    bool OpenReportFiles() override {
        types_.OpenFrozen();
        clients_.OpenFrozen();
        // Only the media type file decides whether the report can run; the client file is opened
        // for the names alone.
        return types_.installed();
    }

    // A successful read leaves its result in type_, where MatchesRanges and PrintRecord look for
    // it.
    bool Read(RecordOp op) override { return types_.Succeeds(op); }

    bool MatchesRanges() const override {
        // The two codes are tested apart, not as one joined key. With clients A to C and types M
        // to R, client B with type T is refused, although B-T lies between A-M and C-R. A refusal
        // therefore does not show that the end of the selection has been reached.
        return range(kClients).holds(type_.clientCode) && range(kMediaTypes).holds(type_.mediaType);
    }

    void PrintHeadings(std::string_view reportDate, std::string_view reportTime, int pageNumber) override {
        PrintLine(FormatPrintImage(
            R"(  \      \  \   \                                      MEDIA TYPE LISTING                                                   Page ###)",
            reportDate, reportTime, pageNumber));
        PrintLines({
            "  MB                                                  MEDIA BILLING SYSTEM",
            "",
            "                                                                                                           -------- DEFAULTS -------",
            "      CLIENT NAME                       MEDIA TYPE         ATTENTION                        BILLING MARKUP MKUP%",
            " CLNT MEDIA TYPE DESCRIPTION                           AE  CLIENT CODES                     METHOD  SHOWN  COMM%  TYPE  GL ACCT PRC",
            " ---- ------------------------------------------------ --- -------------------------------- ------- ------ -----  ----  ------- ---",
        });
    }

    void PrintRecord() override {
        const LineDefaults& defaults = type_.defaults;
        // The lookup goes through the client file's own access, so the media type in type_ is not
        // disturbed. Its text is printed whether or not the client was found.
        const Lookup client = clients_.Find(type_.clientCode);
        // Five lines are the most that one media type takes: markup, commission, rebate, net and a
        // blank line. Without the rebate line there are four.
        MakeRoom(5);
        PrintLine(FormatPrintImage(
            kMarkupLine, type_.clientCode, client.text, type_.mediaType, type_.accountExecutive,
            type_.attention, NamesOfMethod(type_.billingMethod.letter()).onTypeList,
            type_.presentation() == MarkupPresentation::Separate ? "SEP " : "COMB", defaults.markupPercent,
            defaults.markupGlAccount, defaults.markupCategory));
        PrintLine(FormatPrintImage(
            kCommissionLine, type_.description,
            type_.clientNumbers.blank() ? "(NO CLIENT CODES)" : type_.clientNumbers.view(),
            defaults.commissionPercent, defaults.commissionGlAccount, defaults.commissionCategory));
        // One of the two defaults is enough for the line to be printed; with both blank it is left
        // out.
        if (!defaults.rebateGlAccount.blank() || !defaults.rebateCategory.blank()) {
            PrintLine(FormatPrintImage(kRebateLine, defaults.rebateGlAccount, defaults.rebateCategory));
        }
        PrintLine(FormatPrintImage(kNetLine, type_.billingGroup.blank() ? " " : "BILLING GROUP",
                                   type_.billingGroup, defaults.netGlAccount, defaults.netCategory));
        PrintLine(" ");
    }

    MediaTypeFileAccess types_{frame.station, frame.call};
    // Refers to the record inside types_, so it must be declared after it.
    MediaTypeRecord& type_ = types_.record;
    ClientFileAccess clients_{frame.station, frame.call};
};

}  // namespace

HandOver TypeList(Workstation& station) {
    // The report is a temporary that lives until Run has returned, and so do the files it holds
    // open.
    return TypeListReport{station, RecordFrom<TypeListSelection>(station.block.reportOptions)}.Run();
}

}  // namespace ordax
