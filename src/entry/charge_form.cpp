/*
 * Builds the entry form for one billing charge: a title, the background text and a list of fields
 * with their positions, flags, defaults and limits. Four small helpers make the numeric fields,
 * and the rest are spelled out in place. The fields are tied to the record passed in, so that
 * record must outlive the form. A field's number is its place in the list, counted from 1, and
 * both the charge_field constants and LinePartOf depend on that order.
 */
#include "entry/charge_form.h"

#include "entry/common_fields.h"

namespace ordax {
namespace {

using enum FieldType;

// The limits differ by a digit because the blank is ten characters wide and a minus sign takes one
// of them: -999999.99 and 9999999.99 both fill it exactly. Right justification is added to
// whatever flags the caller passes.
FieldDefinition Amount(FieldValue value, int row, int column, unsigned flags = kOptional) {
    return {value, NumericField, row, column, flags | kRightJustify, 2, "", "-999999.99", "9999999.99"};
}

// 99.99 is the largest value that fits the five places before the printed percent sign, so 100 is
// out of range.
FieldDefinition Percent(FieldValue value, int row, int column) {
    return {value, NumericField, row, column, kRightJustify, 2, "", "0", "99.99"};
}

// Column 42 is where the blank after "GL Acct #" starts on the four billing lines, so the caller
// gives just the row. Unlike DefaultAccount, this sets no limits.
FieldDefinition Account(FieldValue value, int row) { return {value, NumericField, row, 42, kZeroFill, 2}; }

// Column 67 is the three-place blank at the end of a billing line. The lower limit keeps out 000.
FieldDefinition Category(FieldValue value, int row) {
    return {value, NumericField, row, 67, kZeroFill, 0, "", "001", "999"};
}

}  // namespace

// The first background string lies on screen row 3, so the string at index i is on row i + 3: the
// net amount line has index 13 and its fields use row 16. If a line or label moves, the rows and
// columns of its fields must move with it. Fields 24 to 35 must stay four groups of amount,
// account and category, because LinePartOf works by remainder: field 31 gives (31 - 24) % 3 = 1,
// an account.
FormDefinition ChargeForm(BillingRecord& charge) {
    return {"Media Billing Records",
            {
                "    Client code  ____                         Billing Mo.  __-__",
                "    Contract no. __________________           Source       _",
                "    Media type   ____________                 Status       _         __-__-__",
                "                                                                        __:__",
                "    Description  __________________________________________________",
                "                 __________________________________________________",
                "                 __________________________________________________",
                "                 __________________________________________________",
                "",
                "    Vendor code  ____                         Invoice no.  __________",
                "    Gross __________ - commission (at _____%) __________ = net __________",
                "Client",
                "Billing:Markup     _____%",
                "        Net Amount __________  GL Acct # _______  Prof. Rep. Cat. ___",
                "        Commission __________  GL Acct # _______  Prof. Rep. Cat. ___",
                "        Markup     __________  GL Acct # _______  Prof. Rep. Cat. ___",
                "        Rebate     __________  GL Acct # _______  Prof. Rep. Cat. ___",
                "Total",
                "Billing:Discount   _____%      Amount    __________  Expires __-__-__",
                "        Comments   __________________________________________________",
            },
            {
                {charge.clientCode, TextField, 3, 18, kRequired | kCode},
                {charge.contractNumber, TextField, 4, 18, kRequired | kUpperCase},
                {charge.mediaType, TextField, 5, 18, kRequired | kUpperCase},
                {charge.billingMonth, DateMonth, 3, 60, kRequired | kZeroFill, 0, kToday, "01", "12"},
                {charge.billingYear, DateYear, 3, 63, kRequired | kZeroFill, 0, kToday, "00", "99"},
                Choice(charge.source, 4, 60, "CIA", kRequired),
                {charge.status, TextField, 5, 60, kRequired | kUpperCase, 0, "B", "", "", "HICB"},
                {charge.stampMonth, StampMonth, 5, 70},
                {charge.stampDay, StampDay, 5, 73},
                {charge.stampYear, StampYear, 5, 76},
                {charge.stampHour, StampHour, 6, 73},
                {charge.stampMinute, StampMinute, 6, 76},
                {charge.description[0], TextField, 7, 18, kRequired},
                {charge.description[1], TextField, 8, 18},
                {charge.description[2], TextField, 9, 18},
                {charge.description[3], TextField, 10, 18},
                {charge.vendorCode, TextField, 12, 18, kCode},
                {charge.vendorInvoiceNumber, TextField, 12, 60, kCode},
                Amount(charge.grossAmount, 13, 11, kRequired),
                Percent(charge.commissionPercent, 13, 39),
                Amount(charge.vendorCommission, 13, 47, kRequired),
                Amount(charge.vendorNet, 13, 64, kRequired),
                Percent(charge.markupPercent, 15, 20),
                Amount(charge.netAmount, 16, 20),
                Account(charge.netGlAccount, 16),
                Category(charge.netCategory, 16),
                Amount(charge.commissionAmount, 17, 20),
                Account(charge.commissionGlAccount, 17),
                Category(charge.commissionCategory, 17),
                Amount(charge.markupAmount, 18, 20),
                Account(charge.markupGlAccount, 18),
                Category(charge.markupCategory, 18),
                Amount(charge.rebateAmount, 19, 20),
                Account(charge.rebateGlAccount, 19),
                Category(charge.rebateCategory, 19),
                Percent(charge.discountPercent, 21, 20),
                Amount(charge.discountAmount, 21, 42),
                {charge.discountExpires.month, DateMonth, 21, 62, kZeroFill, 0, kToday},
                {charge.discountExpires.day, DateDay, 21, 65, kZeroFill},
                {charge.discountExpires.year, DateYear, 21, 68, kZeroFill, 0, kToday},
                {charge.comments, TextField, 22, 20},
            }};
}

}  // namespace ordax
