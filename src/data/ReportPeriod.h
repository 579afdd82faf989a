#pragma once

class QDate;

namespace data {

// The days a report period covers, both ends included and the dates in either order:
// the 1st to the 31st is 31 days, the 1st to the 2nd is 2, a single day is 1. Every
// per-day figure of the reports divides by this.
int periodDays(const QDate& from, const QDate& to);

} // namespace data
