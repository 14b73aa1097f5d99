// Constrained Delaunay triangulation: points inserted in a randomised order, then ring edges by flips.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "triangulate/RingSet.h"

namespace tri {

// Points, sorted bottom to top (by y, then x) for merging and the edge order, are inserted into a
// frame triangle around the input in a biased randomised order with Lawson flips (expected n log n
// whatever the shape). Each ring edge then flips away the edges it crosses and legalises again.
// Inside triangles are told apart by the parity of constrained edges crossed from the frame.
// One builder can serve many inputs in turn: its arrays keep their storage from one to the next.
class DelaunayBuilder {
public:
    // Sorts the points of set (which must outlive Run and CollectInside) and merges points at the same
    // place; fails where rings cross at such a point.
    bool Prepare(const RingSet& set, std::string& error);
    bool Run(std::string& error);
    // Inside triangles, counter-clockwise, indices of the input points.
    bool CollectInside(std::vector<Triangle>& out, std::string& error);
    // Gives back its storage when it was sized for more than this many points.
    void ReleaseIfLarger(size_t points);

private:
    struct Edge {
        int x, y;
        int hint;  // a triangle that held x-y when it was queued; checked before use
    };
    struct Tri {
        int v[3];
        int n[3];  // neighbour across the edge opposite v[i], -1 on the front or outside
    };

    int Orient(int a, int b, int c) const;
    static int IndexOf(const Tri& t, int v);
    static int OppIndex(const Tri& t, int x, int y);
    int NewTri(int a, int b, int c);
    // Links both ways across the edge opposite t.v[i]; only while points go in, so no ring-edge bits.
    void SetNeighbor(int t, int i, int other);
    void Touch(int t);
    void MarkConstrained(int t, int i);
    bool IsConstrained(int t, int i) const { return !constrained.empty() && ((constrained[t] >> i) & 1); }

    void SortBottomToTop(double minY, double maxY);
    void InsertionOrder();
    void RoundsByRadix(int keyBits);
    int Locate(int p, int t, int& onEdge);
    bool InsertPoint(int p, int hint, std::string& error);
    bool InsertSegment(int a, int b, std::string& error);
    bool WalkCrossed(int start, int a, int b, int& end, std::string& error);
    bool FindStart(int a, int b, int& t, int& collinear, bool& exists) const;
    bool ConstrainPiece(int t, int x, int y, std::string& error);
    bool CheckPassThrough(int a, int b, int v, std::string& error);
    bool CheckSharedPoint(int rep, std::string& error);
    void RingSides(int r, const std::vector<signed char>& state, int& left, int& right) const;
    bool CheckPlacement(const std::vector<signed char>& state, std::string& error) const;
    bool FlipOut(int a, int end, std::string& error);
    int FindEdge(int x, int y) const;
    int FindEdge(const Edge& e) const;
    bool Legalize(int t, std::string& error);
    bool LegalizeApex(std::string& error);
    void Flip(int t, int i, int u, int j);

    const RingSet* input = nullptr;
    std::vector<Point> pts;  // input points, then the three frame points
    int head = 0, tail = 0, top = 0;
    std::vector<int> order;     // swept points, one per place
    std::vector<int> alias;     // per input point, the point standing for its place; -1 if unused
    std::vector<int> nextSame;  // next input point at the same place, -1 at the end
    std::vector<Tri> tris;
    // Per triangle, bit i: the edge opposite v[i] is a ring edge. Kept apart from the triangles, which
    // it would pad from 24 bytes to 28, and empty while points go in (no ring edge is in yet).
    std::vector<unsigned char> constrained;
    std::vector<int> insertion;                           // the order in which points are inserted
    std::vector<std::pair<std::uint32_t, int>> curve;     // (curve index, point) while ordering
    std::vector<std::uint32_t> hilbert;                   // per point, its curve index
    std::vector<std::pair<std::uint32_t, int>> curveTmp;  // the other half of the radix passes
    std::vector<unsigned char> roundOf;                   // per point, its insertion round
    std::vector<int> vertTri;                             // per point, one triangle holding it
    std::vector<signed char> side;      // per point, its side of the edge being walked (-1 right, 1 left)
    std::vector<unsigned char> passed;  // per point, a ring edge runs through it
    std::vector<unsigned char> marked;  // per ring point, its edge to the next was an edge already
    long flipBudget = 0;
    // Scratch reused across events.
    std::vector<int> stack;
    std::vector<Edge> crossing, fresh;
    struct SortKey {
        double y, x;
        int i;
    };
    std::vector<SortKey> keys;
    std::vector<size_t> bucketStart;
    std::vector<std::pair<int, int>> spokes;  // (neighbour, ring visit) around a shared point
    std::vector<int> brackets;
    std::vector<signed char> state;
};

}  // namespace tri
