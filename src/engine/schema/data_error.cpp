/*
 * Words errors in the DataStyle format; each joined line ends in a newline, and no errors give
 * empty text.
 */
#include "engine/schema/data_error.h"

#include "engine/schema/report_style.h"

std::string DataError::ToString() const { return ReportLine(DataStyle(), *this); }

std::string JoinDataErrors(const std::vector<DataError>& errors) {
  std::string out;
  for (const auto& error : errors) {
    out += error.ToString();
    out += '\n';
  }
  return out;
}
