// One data series of a chart: the label written under its X slot and ten integer values, one per
// value index. A chart draws value index v of every series in its colour v.
#pragma once
#include <QString>
#include <array>

class CGraphSeries {
public:
    static constexpr int kValueCount = 10;

    CGraphSeries() = default;

    void SetLabel(const QString& label) { m_Label = label; }
    QString GetLabel() const { return m_Label; }

    // nIndex 0..9; an index outside that range is a caller's fault: asserted, ignored (0 on reading).
    void SetValue(int nIndex, int nValue);
    int GetValue(int nIndex) const;

    // Number of values greater than 0.
    int PositiveCount() const;

private:
    QString m_Label;
    std::array<int, kValueCount> m_Values{};
};
