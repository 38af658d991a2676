// Engine core figures: one frame of a busy scene, instantiating a template, loading a scene file
// (and its phases), publishing to a subject's subscribers.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/content/content_loader.h"
#include "platform/content/json_document.h"
#include "platform/content/field_codec.h"
#include "platform/core/stream.h"
#include "platform/core/world.h"

using namespace Quillon::Platform;

namespace {

struct Spinner : Component {
    float speed = 1;
    float angle = 0;
    void OnUpdate() override { angle += speed * static_cast<float>(world().DeltaTime()); }
};
struct Label : Component {
    std::string text;
    int size = 12;
};

void Register() {
    ComponentBuilder<Spinner>("Spinner", "Bench.Spinner").Field("speed", &Spinner::speed).Register();
    ComponentBuilder<Label>("Label", "Bench.Label").Field("text", &Label::text).Field("size", &Label::size).Register();
}

nlohmann::json ObjectJson(int i) {
    return {{"name", "Obj" + std::to_string(i)},
            {"transform", {{"position", {i, i * 2, 0}}}},
            {"components", {{{"type", "Spinner"}, {"speed", 0.5}}, {{"type", "Label"}, {"text", "label"}, {"size", 14}}}}};
}

void BM_TickScene(benchmark::State& state) {
    Register();
    World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("O" + std::to_string(i)).AddComponent<Spinner>();
    world.Tick(1.0 / 60);
    for (auto _ : state) world.Tick(1.0 / 60);
}
BENCHMARK(BM_TickScene)->Arg(1000);

void BM_InstantiateTemplate(benchmark::State& state) {
    Register();
    nlohmann::json root = ObjectJson(0);
    for (int i = 1; i < state.range(0); ++i) root["children"].push_back(ObjectJson(i));
    const Template tmpl = ParseTemplate(root.dump(), "bench.json");
    World world;
    for (auto _ : state) {
        GameObject& o = world.Instantiate(tmpl);
        state.PauseTiming();
        world.Destroy(o);
        world.Tick(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Arg(100);

std::string SceneText(int objects) {
    nlohmann::json scene;
    for (int i = 0; i < objects; ++i) scene["objects"].push_back(ObjectJson(i));
    return scene.dump();
}

// A scene file read and shown: parsed into prototypes, the previous scene torn down and the new
// one built. Linear when 10,000 objects cost about ten times 1,000; the benchmarks after it split
// it into its phases at the same sizes.
void BM_LoadScene(benchmark::State& state) {
    Register();
    const std::string text = SceneText(static_cast<int>(state.range(0)));
    World world;
    for (auto _ : state) {
        const ScenePrototype proto = ParseScene(text, "bench.json");
        world.LoadSceneNow(proto);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The JSON text parsed into a document and freed.
void BM_ParseSceneJson(benchmark::State& state) {
    const std::string text = SceneText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(JsonDocument::Parse(text, "bench.json"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSceneJson)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The text parsed into prototypes (fields read through their codecs) and the prototypes freed.
void BM_ParseScene(benchmark::State& state) {
    Register();
    const std::string text = SceneText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ParseScene(text, "bench.json"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The world's part, split in two: the shown scene torn down (replaced by an empty one) ...
void BM_TearDownScene(benchmark::State& state) {
    Register();
    const ScenePrototype proto = ParseScene(SceneText(static_cast<int>(state.range(0))), "bench.json");
    const ScenePrototype empty = ParseScene(R"({"objects": []})", "empty.json");
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        world.LoadSceneNow(proto);
        state.ResumeTiming();
        world.LoadSceneNow(empty);
    }
}
BENCHMARK(BM_TearDownScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ... and the scene built from its prototypes into an emptied world.
void BM_BuildScene(benchmark::State& state) {
    Register();
    const ScenePrototype proto = ParseScene(SceneText(static_cast<int>(state.range(0))), "bench.json");
    const ScenePrototype empty = ParseScene(R"({"objects": []})", "empty.json");
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        world.LoadSceneNow(empty);
        state.ResumeTiming();
        world.LoadSceneNow(proto);
    }
}
BENCHMARK(BM_BuildScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SubjectPublish(benchmark::State& state) {
    Subject<int> subject;
    std::vector<Subscription> held;
    int64_t sum = 0;
    for (int i = 0; i < state.range(0); ++i) held.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
    for (auto _ : state) {
        subject.OnNext(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubjectPublish)->Arg(10)->Arg(4000);

}  // namespace
