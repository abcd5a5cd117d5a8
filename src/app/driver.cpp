/*
 * Reports that the headless driver is not built and returns 2.
 */
#include "app/driver.h"

#include <ostream>

namespace souk {

int run_driver(const DriverOptions&, std::istream&, std::ostream&, std::ostream& err) {
  err << "souk: the headless driver is not built yet\n";
  return 2;
}

}  // namespace souk
