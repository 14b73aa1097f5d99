// Sweep-line constrained Delaunay triangulation over an advancing front (Domiter and Zalik, 2008).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "triangulate/RingSet.h"

namespace tri {

// Points are swept bottom to top (by y, then x) over a front that starts on two artificial points
// below the input. A point event hangs the point on the front and legalises by flips; an edge event
// fills the front below the edge, then flips away the edges it crosses and legalises again.
// Inside triangles are told apart by the parity of constrained edges crossed from the frame.
class Sweep {
public:
    explicit Sweep(const RingSet& set);
    // Sorts the points and merges points at the same place; fails where rings cross at such a point.
    bool Prepare(std::string& error);
    bool Run(std::string& error);
    // Inside triangles, counter-clockwise, indices of the input points.
    bool CollectInside(std::vector<Triangle>& out, std::string& error);

private:
    struct Tri {
        int v[3];
        int n[3];                   // neighbour across the edge opposite v[i], -1 on the front or outside
        unsigned char constrained;  // bit i: the edge opposite v[i] is a ring edge
    };
    struct Node {
        int point;
        int prev, next;
        int tri;  // the triangle below the front edge from this node to next
    };

    int Orient(int a, int b, int c) const;
    static int IndexOf(const Tri& t, int v);
    static int OppIndex(const Tri& t, int x, int y);
    int NewTri(int a, int b, int c);
    void SetNeighbor(int t, int i, int other);  // links both ways across the edge opposite t.v[i]
    void Touch(int t);
    void MarkConstrained(int t, int i);

    bool PointEvent(int p, std::string& error);
    int LocateNode(double x);
    bool Fill(int node, std::string& error);
    bool IsValley(int node) const;
    bool FillBelowSegment(int pNode, int q, std::string& error);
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
    bool Legalize(int t, std::string& error);
    bool LegalizeApex(int t, std::string& error);
    void Flip(int t, int i, int u, int j);

    const RingSet& set;
    std::vector<Point> pts;  // input points, then the two artificial ones
    int head = 0, tail = 0;
    std::vector<int> order;     // swept points, one per place
    std::vector<int> alias;     // per input point, the point standing for its place; -1 if unused
    std::vector<int> nextSame;  // next input point at the same place, -1 at the end
    std::vector<Tri> tris;
    std::vector<Node> nodes;
    std::vector<int> frontNode;         // per point, its front node or -1
    std::vector<int> vertTri;           // per point, one triangle holding it
    std::vector<unsigned char> passed;  // per point, a ring edge runs through it
    int searchNode = 0;
    long flipBudget = 0;
    // Scratch reused across events.
    std::vector<int> stack;
    std::vector<std::pair<int, int>> crossing, fresh;
    struct SortKey {
        double y, x;
        int i;
    };
    std::vector<SortKey> keys;
    std::vector<std::pair<int, int>> spokes;  // (neighbour, ring visit) around a shared point
    std::vector<int> brackets;
    std::vector<signed char> state;
};

}  // namespace tri
