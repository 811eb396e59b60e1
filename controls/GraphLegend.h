// The legend texts of a chart, one per value index, and the GBK byte length of the longest.
#pragma once
#include <QString>
#include <array>

class CGraphLegend {
public:
    static constexpr int kTextCount = 10;

    CGraphLegend() = default;

    // nIndex 0..9 (asserted; ignored outside). Raises the longest length when the text is longer.
    void SetLegendText(int nIndex, const QString& text);
    QString GetLegendText(int nIndex) const;
    // GBK bytes of the longest text set so far (a Chinese character counts 2).
    int GetLegendLength() const { return m_MaxLength; }

private:
    std::array<QString, kTextCount> m_Texts;
    int m_MaxLength = 0;
};
