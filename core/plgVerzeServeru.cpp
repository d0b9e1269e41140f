#include "plgVerzeServeru.h"

#include "plgFormat.h"

std::string NazevVerzeServeru(long long v) {
  static const struct {
    long long od;
    const char* nazev;
  } prahy[] = {
      {0x0C000000, "2014"},        {0x0B0013C2, "2012 SP2"},    {0x0B000BB8, "2012 SP1"},
      {0x0B000000, "2012"},        {0x0A321770, "2008 R2 SP3"}, {0x0A320FA0, "2008 R2 SP2"},
      {0x0A3209C4, "2008 R2 SP1"}, {0x0A320000, "2008 R2"},     {0x0A001770, "2008 SP4"},
      {0x0A00157C, "2008 SP3"},    {0x0A000FA0, "2008 SP2"},    {0x0A0009E3, "2008 SP1"},
      {0x0A000000, "2008"},        {0x09000FC3, "2005 SP3"},    {0x09000BE2, "2005 SP2"},
      {0x090007FF, "2005 SP1"},    {0x09000000, "2005"},        {0x080007F7, "2000 SP4"},
      {0x080002F8, "2000 SP3"},    {0x08000216, "2000 SP2"},    {0x08000180, "2000 SP1"},
      {0x07320000, "2000"},        {0x07000427, "7.00 SP4"},    {0x070003C1, "7.00 SP3"},
      {0x0700034A, "7.00 SP2"},    {0x070002BB, "7.00 SP1"},
  };
  // 2012 SP2 starts above 0x0B0013C1, i.e. from build 5058.
  const char* nazev = "7.00";
  for (const auto& p : prahy)
    if (v >= p.od) {
      nazev = p.nazev;
      break;
    }
  return Format("MS SQL Server %s", {nazev});
}
