#include "platform/tsql/MarkedCache.h"

#include <algorithm>

namespace tsql {

MarkedCache::Text& MarkedCache::text(const QString& sql) {
  auto it = texts_.find(sql);
  if (it == texts_.end()) {
    if (plans_ >= kMaxPlans) clear();
    it = texts_.insert(sql, Text{markerPositions(sql), {}});
  }
  return *it;
}

void MarkedCache::added() { ++plans_; }

const QByteArray& MarkedCache::signature(const std::vector<MarkerValue>& values, size_t count) {
  const size_t n = std::min(count, values.size());
  signature_.resize(qsizetype(n) * 2);
  char* p = signature_.data();
  for (size_t k = 0; k < n; ++k) {
    *p++ = char(values[k].kind);
    *p++ = values[k].negative ? '-' : '+';
  }
  return signature_;
}

namespace {

// Where the literal of a marker's value starts as a token: after the minus of a number.
qsizetype tokenStart(const MarkerValue& v, const Range& r) { return r.from + (v.negative ? 1 : 0); }

bool isString(const MarkerValue& v) {
  return v.kind == MarkerValue::Kind::Text || v.kind == MarkerValue::Kind::National;
}

}  // namespace

bool MarkedCache::mapSources(const std::vector<StatementCache::Param>& params,
                             const LiteralScan& scan, const QString& written,
                             const std::vector<MarkerValue>& values,
                             const std::vector<Range>& ranges,
                             std::vector<MarkedPlan::Source>& out) {
  out.clear();
  // Every value but NULL must be one literal of the scan, exactly where it was written: a
  // value the translation reads (TOP's count) is no literal and decides the text.
  for (size_t k = 0; k < ranges.size(); ++k) {
    const MarkerValue& v = values[k];
    if (v.kind == MarkerValue::Kind::Other) return false;
    if (v.kind == MarkerValue::Kind::Null) continue;
    const qsizetype start = tokenStart(v, ranges[k]);
    const auto s =
        std::lower_bound(scan.literals.begin(), scan.literals.end(), start,
                         [](const LiteralSlot& l, qsizetype pos) { return l.pos < pos; });
    if (s == scan.literals.end() || s->pos != start || s->end != ranges[k].to ||
        s->string != isString(v))
      return false;
  }
  for (const StatementCache::Param& p : params) {
    if (p.slot < 0 || size_t(p.slot) >= scan.literals.size()) return false;
    const LiteralSlot& s = scan.literals[size_t(p.slot)];
    MarkedPlan::Source src;
    src.how = p.how;
    src.string = s.string;
    // The last marker written before the literal's end is the only one it can overlap.
    const auto r = std::upper_bound(ranges.begin(), ranges.end(), qsizetype(s.pos),
                                    [](qsizetype pos, const Range& g) { return pos < g.from; });
    if (r != ranges.begin() && s.pos < (r - 1)->to) {
      const size_t k = size_t(r - 1 - ranges.begin());
      if (s.pos != tokenStart(values[k], ranges[k]) || s.end != ranges[k].to) return false;
      src.marker = int(k);
    }
    if (src.marker < 0) {
      QStringView w = QStringView(written).mid(s.pos, s.end - s.pos);
      if (s.string) {
        if (s.national) w = w.mid(1);
        src.written = w.mid(1, w.size() - 2).toString();
        src.written.replace(QStringLiteral("''"), QStringLiteral("'"));
      } else {
        src.written = w.toString();
      }
    }
    out.push_back(std::move(src));
  }
  return true;
}

}  // namespace tsql
