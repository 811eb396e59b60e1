/*
 * Range-checked access to a series' ten values: an index outside the range is asserted, then
 * ignored on writing and read as 0.
 */
#include "GraphSeries.h"

#include <cassert>

void CGraphSeries::SetValue(int nIndex, int nValue) {
    assert(nIndex >= 0 && nIndex < kValueCount);
    if (nIndex >= 0 && nIndex < kValueCount) m_Values[nIndex] = nValue;
}

int CGraphSeries::GetValue(int nIndex) const {
    assert(nIndex >= 0 && nIndex < kValueCount);
    return nIndex >= 0 && nIndex < kValueCount ? m_Values[nIndex] : 0;
}

int CGraphSeries::PositiveCount() const {
    int n = 0;
    // Zero and negative values are not counted.
    for (int v : m_Values) n += v > 0 ? 1 : 0;
    return n;
}
