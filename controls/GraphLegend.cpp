/*
 * Stores legend texts by index with range checks and tracks the GBK byte length of the longest
 * text.
 */
#include "GraphLegend.h"

#include "Gbk.h"

#include <cassert>

void CGraphLegend::SetLegendText(int nIndex, const QString& text) {
    assert(nIndex >= 0 && nIndex < kTextCount);
    if (nIndex < 0 || nIndex >= kTextCount) return;
    m_Texts[nIndex] = text;
    // The maximum never shrinks, even when a long text is replaced by a shorter one.
    const int len = bresk::GbkLength(text.toStdString());
    if (len > m_MaxLength) m_MaxLength = len;
}

QString CGraphLegend::GetLegendText(int nIndex) const {
    assert(nIndex >= 0 && nIndex < kTextCount);
    return nIndex >= 0 && nIndex < kTextCount ? m_Texts[nIndex] : QString();
}
