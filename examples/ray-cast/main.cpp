// ray-cast: a small world of static shapes, a fan of nine rays from one point; for each ray the
// nearest hit and every geometry on its way are printed, then what a box query finds.
#include <velmoor/velmoor.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace velmoor;

namespace {

// A geometry's name, kept in its tag.
class Name : public TObject {
public:
    explicit Name(std::string text) : _text(std::move(text)) {}
    std::string ToString() const override { return _text; }

private:
    std::string _text;
};

std::string NameOf(const TGeom& geom) { return geom.GetTag() ? geom.GetTag()->ToString() : "?"; }

// A static body at `position` with one geometry of the given outline, named.
void AddShape(TPhysicsSimulator& world, TVertices& outline, const Vector2& position, float rotation, const char* name)
{
    auto body = TBodyFactory::CreatePolygonBody(&world, outline, 1);
    body->SetStatic(1);
    auto geom = TGeomFactory::CreatePolygonGeom(&world, body, outline, std::nullopt, 0, -1);
    geom->SetTag(std::make_shared<Name>(name));
    body->SetPosition(position);  // the outline is centred on its centroid
    body->SetRotation(rotation);
}

}  // namespace

int main()
{
    InitializeEngine();
    auto world = TPhysicsSimulator::Create(Vector2(0, 0));  // no gravity: nothing moves

    // A wall on the right, a C open towards the rays, a ball above and a turned box below
    // (pixels, y down).
    AddShape(*world, *TVertices::CreateRectangle(20, 500), Vector2(600, 300), 0, "the wall");
    auto c = TVertices::Create({Vector2(0, 0), Vector2(90, 0), Vector2(90, 90), Vector2(0, 90), Vector2(0, 60),
                                Vector2(60, 60), Vector2(60, 30), Vector2(0, 30)});
    AddShape(*world, *c, Vector2(330, 300), 0, "the C");
    AddShape(*world, *TVertices::CreateCircle(30, 24), Vector2(420, 160), 0, "the ball");
    AddShape(*world, *TVertices::CreateRectangle(80, 80), Vector2(420, 440), 0.4f, "the box");
    world->Update(0.01f);  // the shapes join the world at its next step

    // Nine rays of 600 px from (100, 300), from 30 degrees up to 30 degrees down.
    const Vector2 from(100, 300);
    std::vector<TRayHit> hits;  // reused: with room for the hits, a ray cast allocates nothing
    hits.reserve(16);
    for (int i = 0; i < 9; ++i) {
        const float degrees = -30.0f + 7.5f * static_cast<float>(i);
        const float radians = degrees * 3.14159265f / 180.0f;
        const Vector2 to(from.X + 600 * std::cos(radians), from.Y + 600 * std::sin(radians));
        std::printf("ray %d at %+5.1f degrees: ", i + 1, static_cast<double>(degrees));
        TRayHit first;
        if (!world->RayCastFirst(from, to, first)) {
            std::printf("hits nothing\n");
            continue;
        }
        std::printf("hits %s at (%.1f, %.1f), normal (%.2f, %.2f), %.1f px away", NameOf(*first.geom).c_str(),
                    static_cast<double>(first.point.X), static_cast<double>(first.point.Y),
                    static_cast<double>(first.normal.X), static_cast<double>(first.normal.Y),
                    static_cast<double>(first.fraction * 600));
        world->RayCast(from, to, hits);  // every geometry on the way, nearest first
        std::printf("; on its way:");
        for (size_t k = 0; k < hits.size(); ++k) {
            std::printf("%s %s", k > 0 ? "," : "", NameOf(*hits[k].geom).c_str());
        }
        std::printf("\n");
    }

    // Which geometries' boxes overlap a box around the middle of the world, and which contain a point.
    std::vector<std::shared_ptr<TGeom>> found;
    world->QueryAABB(TAABB::Create(Vector2(300, 150), Vector2(450, 320)), found);
    auto print = [](const char* what, const std::vector<std::shared_ptr<TGeom>>& geometries) {
        std::printf("%s:", what);
        for (size_t k = 0; k < geometries.size(); ++k) {
            std::printf("%s %s", k > 0 ? "," : "", NameOf(*geometries[k]).c_str());
        }
        std::printf("\n");
    };
    world->QueryAABB(TAABB::Create(Vector2(300, 150), Vector2(450, 320)), found);
    print("the box from (300, 150) to (450, 320) overlaps", found);
    world->CollideAll(Vector2(420, 160), found);
    print("the point (420, 160) is inside", found);
    return 0;
}
