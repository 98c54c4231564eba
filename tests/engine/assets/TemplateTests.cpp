/*
 * Loads object trees from JSON templates, copies them into the scene and checks names, fields,
 * references and hook order. The fixture writes a coin and a racer template, and the racer refers
 * to the coin, which gives the tests one reference that crosses from one asset to another. Probe
 * components serve as the instrument: they hold a field of each kind and note their hook calls in
 * a shared journal. Tests that look for leftovers step the engine before they count or test
 * objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AssetsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace assets_test {
namespace {

using engine::GameObject;
using engine::Instantiate;
using engine::LogLevel;
using engine::Resources;
using engine::Template;
using engine::Transform;

// It gives no name, as a template's root takes its name from the file. The racer's prefab field
// points here.
constexpr const char* coinTemplate =
    R"({"$type":"Template","components":[{"type":"Probe","fields":{"label":"coin"}}]})";

// A root with two children, a grandchild that starts inactive, a disabled component, and every field kind.
constexpr const char* racerTemplate = R"({
  "$type": "Template", "tag": "Player", "layer": 8,
  "transform": {"localPosition": {"x": 1, "y": 2, "z": 3}, "localEulerAngles": {"x": 0, "y": 90, "z": 0},
                "localScale": {"x": 2, "y": 2, "z": 2}},
  "components": [{"type": "Probe", "fields": {
    "speed": 5, "weight": 1.5, "flag": true, "label": "racer", "mood": 2, "offset": {"x": 1, "y": 0, "z": 0},
    "counts": [1, 2], "target": "Body/Wheel", "buddy": "Body", "anchor": "Body/Wheel", "team": ["", "Body"],
    "route": [{"position": {"x": 4, "y": 0, "z": 0}, "wait": 0.5, "marker": "Body"}],
    "icon": "Sprites/Coin", "prefab": {"asset": "Templates/Coin"}, "$comment": "ignored"}}],
  "children": [
    {"name": "Body", "components": [{"type": "TaggedProbe", "fields": {"extra": 3, "buddy": ""}}],
     "children": [{"name": "Wheel", "active": false, "components": [{"type": "Probe", "fields": {"label": "wheel"}}]}]},
    {"name": "Shield", "components": [{"type": "Probe", "enabled": false}]}
  ]})";

// The constructor writes files but loads nothing, so a test may replace or add templates before
// its first load.
class TemplateTest : public AssetsFixture {
 protected:
  TemplateTest() {
    WritePng("Sprites/Coin.png", 2, 2);
    Write("Templates/Coin.json", coinTemplate);
    Write("Templates/Racer.json", racerTemplate);
  }

  // An empty path means the root itself. Null stands for both a missing object and an object
  // without a Probe; a derived TaggedProbe is found as well. The root must not be null.
  static Probe* ProbeAt(GameObject* root, std::string_view path) {
    Transform* found = path.empty() ? root->GetTransform() : root->GetTransform()->Find(path);
    return found ? found->GetGameObject()->GetComponent<Probe>() : nullptr;
  }
};

TEST_F(TemplateTest, ALoadedTemplateStaysOutOfTheScene) {
  auto racer = Resources::Load<Template>("Templates/Racer");
  ASSERT_TRUE(racer);
  // The streamed message is evaluated only if the check fails, and then the log has at least one
  // entry, so front() is valid.
  ASSERT_EQ(Logs().Count(LogLevel::Error), 0u) << Logs().Entries().front().message;
  GameObject* root = racer->Root();
  EXPECT_EQ(root->Name(), "Racer");
  // The root is kept out of play without touching its own active flag. That flag is what a copy
  // takes over, so clearing it to hide the template would make copies start inactive.
  EXPECT_FALSE(root->ActiveInHierarchy());
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_TRUE(Probe::Journal().empty()) << "no hook runs on a template's components";
  EXPECT_EQ(GameObject::Find("Racer"), nullptr);
  EXPECT_EQ(Engine().FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(Resources::Load<Template>("Templates/Racer"), racer);

  // Its references point inside it, resolved once the whole tree existed.
  Probe* probe = root->GetComponent<Probe>();
  // Wheel is inactive, and Find still reaches it.
  EXPECT_EQ(probe->target.Get(), root->GetTransform()->Find("Body/Wheel")->GetGameObject());
  EXPECT_EQ(probe->buddy.Get(), ProbeAt(root, "Body"));
  EXPECT_EQ(probe->fieldsLoaded, 1);
  EXPECT_EQ(probe->derivedLabel, "racer");

  // Scene loads leave templates alone.
  engine::SceneManager::Register(0, "Empty", [] {});
  engine::SceneManager::LoadScene(0);
  Step();
  EXPECT_TRUE(racer->IsValid());
  EXPECT_EQ(Resources::Load<Template>("Templates/Racer"), racer);
}

TEST_F(TemplateTest, InstantiateCopiesEverythingAndRemapsReferencesIntoTheCopy) {
  auto racer = Resources::Load<Template>("Templates/Racer");
  ASSERT_TRUE(racer);
  GameObject* prototype = racer->Root();
  // Changed on the prototype to tell field-by-field copying from a copy of the whole object: the
  // clone must show its default of 7, not 99.
  prototype->GetComponent<Probe>()->hidden = 99;

  GameObject* copy = Instantiate(*racer);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Racer(Clone)");
  EXPECT_TRUE(copy->ActiveInHierarchy());
  EXPECT_EQ(copy->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(copy->Tag(), "Player");
  EXPECT_EQ(copy->Layer(), 8);
  EXPECT_EQ(copy->GetTransform()->LocalPosition(), (engine::Vector3{1, 2, 3}));
  EXPECT_NEAR(copy->GetTransform()->LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(copy->GetTransform()->LocalScale(), (engine::Vector3{2, 2, 2}));

  Probe* probe = copy->GetComponent<Probe>();
  EXPECT_EQ(probe->speed, 5);
  EXPECT_EQ(probe->weight, 1.5f);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->label, "racer");
  // The file gives the enum as its number, 2.
  EXPECT_EQ(probe->mood, Mood::Angry);
  EXPECT_EQ(probe->offset, (engine::Vector3{1, 0, 0}));
  EXPECT_EQ(probe->counts, (std::vector<int>{1, 2}));
  EXPECT_EQ(probe->hidden, 7) << "fields a component does not describe are not copied";
  EXPECT_EQ(probe->fieldsLoaded, 1);
  EXPECT_EQ(probe->fieldsLoadedBeforeAwake, 1) << "fields are in place before Awake";
  EXPECT_EQ(probe->derivedLabel, "racer");

  // Looked up in the copy, because the references checked below must lead to the copy's own
  // objects and not to those of the prototype.
  GameObject* wheel = copy->GetTransform()->Find("Body/Wheel")->GetGameObject();
  Probe* body = ProbeAt(copy, "Body");
  // The copy keeps the component's real class, even though it is reached as a Probe. The
  // static_cast below is valid because this check ends the test otherwise.
  ASSERT_NE(dynamic_cast<TaggedProbe*>(body), nullptr);
  EXPECT_EQ(static_cast<TaggedProbe*>(body)->extra, 3);
  EXPECT_EQ(probe->target.Get(), wheel);
  EXPECT_EQ(probe->buddy.Get(), body);
  EXPECT_EQ(probe->anchor.Get(), wheel->GetTransform());
  ASSERT_EQ(probe->team.size(), 2u);
  // An empty path names the root of the template, so the first entry refers back to the component
  // that holds it.
  EXPECT_EQ(probe->team[0].Get(), probe);
  EXPECT_EQ(probe->team[1].Get(), body);
  ASSERT_EQ(probe->route.size(), 1u);
  EXPECT_EQ(probe->route[0].position, (engine::Vector3{4, 0, 0}));
  EXPECT_EQ(probe->route[0].marker.Get(), body->GetTransform());
  // Body's buddy is also the empty path, and it leads to the root's Probe rather than Body's own:
  // paths start at the template's root, wherever the component sits.
  EXPECT_EQ(body->buddy.Get(), probe);
  // References outside the copied tree are kept: the asset template and the texture are shared.
  EXPECT_EQ(probe->prefab.Get(), Resources::Load<Template>("Templates/Coin")->Root()->GetComponent<Probe>());
  EXPECT_EQ(probe->icon, Resources::Load<engine::Texture2D>("Sprites/Coin"));

  // Hooks ran once the tree existed, object by object; the inactive wheel and the disabled shield wait.
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"Awake Racer(Clone)", "OnEnable Racer(Clone)", "Awake Body",
                                                        "OnEnable Body", "Awake Shield"}));
  // Wheel's object is switched off, so it is absent from the journal. Shield's object is on and
  // just its component is off, so it received Awake without OnEnable.
  EXPECT_FALSE(wheel->ActiveSelf());
  EXPECT_FALSE(ProbeAt(copy, "Shield")->Enabled());

  // A second copy is a tree of its own.
  GameObject* second = Instantiate(prototype, copy->GetTransform());
  EXPECT_EQ(second->GetTransform()->Parent(), copy->GetTransform());
  // The second tree hangs below the first, so both contain a Body. Remapping must go by the tree
  // being copied, or this reference would end in the first copy.
  EXPECT_EQ(second->GetComponent<Probe>()->buddy.Get(), ProbeAt(second, "Body"));
  EXPECT_NE(ProbeAt(second, "Body"), body);
}

TEST_F(TemplateTest, InstantiatingASceneObjectKeepsOutsideReferences) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* original = GameObject::Create("Original");
  GameObject* child = GameObject::Create("Child", original->GetTransform());
  auto* probe = original->AddComponent<Probe>();
  auto* childProbe = child->AddComponent<Probe>();
  // Three kinds of link: target leaves the tree, while the two buddy fields tie parent and child
  // in a ring. What is remapped then depends on which object is copied.
  probe->target = outside;
  probe->buddy = childProbe;
  probe->label = "changed at run time";
  childProbe->buddy = probe;
  Probe::Journal().clear();

  // Passing a component copies the object that owns it and returns the matching component of the
  // copy.
  Probe* copy = Instantiate(childProbe);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetGameObject()->Name(), "Child(Clone)");
  EXPECT_EQ(copy->buddy.Get(), probe) << "the parent is outside the copied tree";

  // Now both ends of the ring lie inside the copied tree, so both are remapped, while target still
  // points at the outside object.
  GameObject* whole = Instantiate(original, engine::Vector3{0, 5, 0}, engine::Quaternion::identity);
  Probe* wholeProbe = whole->GetComponent<Probe>();
  EXPECT_EQ(wholeProbe->target.Get(), outside);
  EXPECT_EQ(wholeProbe->label, "changed at run time");
  EXPECT_EQ(wholeProbe->buddy.Get(), ProbeAt(whole, "Child"));
  EXPECT_EQ(ProbeAt(whole, "Child")->buddy.Get(), wholeProbe);
  EXPECT_EQ(whole->GetTransform()->Position(), (engine::Vector3{0, 5, 0}));

  // The cast selects the GameObject overload, which a bare nullptr would not do.
  EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr)), std::invalid_argument);
  // Counted before Stray is added: the number covers game objects, so the extra component does not
  // change it, and a half-built copy would.
  const std::size_t before = Engine().AllObjects().size();
  original->AddComponent<Stray>();
  EXPECT_THROW(Instantiate(original), std::logic_error);
  EXPECT_EQ(Engine().AllObjects().size(), before) << "nothing is created when a class cannot be cloned";
}

TEST_F(TemplateTest, UseNestsATemplateWithOverrides) {
  // Title is a path inside Header. It must keep its meaning when Header is nested elsewhere under
  // another name.
  Write("Templates/Header.json", R"({"$type": "Template",
    "components": [{"type": "Probe", "fields": {"label": "header", "buddy": "Title"}}],
    "children": [{"name": "Title", "components": [{"type": "Probe", "fields": {"label": "title"}}]}]})");
  // Two starting points meet here. An override's "path" begins at the used template, so "Title" is
  // Top's child, while a reference in its fields begins at this file's root, so the empty anchor
  // is the window itself.
  Write("Templates/Window.json", R"({"$type": "Template",
    "components": [{"type": "Probe", "fields": {"target": "Top/Title", "buddy": "Top"}}],
    "children": [
      {"use": "Templates/Header", "name": "Top", "active": false,
       "overrides": [{"path": "Title", "components": [{"type": "Probe", "fields": {"label": "Hello", "anchor": ""}}]}],
       "children": [{"name": "Extra"}]},
      {"use": "Templates/Header"}]})");
  // With "use" at the top level, the used template becomes this file's own root. The override
  // renames Title to Caption and the added component refers to Top/Caption, so references have to
  // be resolved after the renaming.
  Write("Templates/WindowVariant.json", R"({"$type": "Template", "use": "Templates/Window",
    "overrides": [{"path": "Top/Title", "name": "Caption"}],
    "components": [{"type": "TaggedProbe", "fields": {"buddy": "Top/Caption"}}]})");

  auto window = Resources::Load<Template>("Templates/Window");
  ASSERT_TRUE(window) << Logs().Entries().front().message;
  // The same checks run on the loaded template and on a copy of it, since nesting has to survive
  // instantiation.
  for (GameObject* root : {window->Root(), Instantiate(*window)}) {
    Probe* top = ProbeAt(root, "Top");
    Probe* title = ProbeAt(root, "Top/Title");
    ASSERT_TRUE(top && title);
    EXPECT_EQ(top->label, "header");
    EXPECT_EQ(title->label, "Hello");
    EXPECT_EQ(title->derivedLabel, "Hello") << "notified once, after the overrides";
    EXPECT_EQ(title->fieldsLoaded, 1);
    // Header's buddy says "Title", and the window has no such direct child; it resolves because it
    // is read relative to the nested root, here called Top.
    EXPECT_EQ(top->buddy.Get(), title) << "the nested template's own references point into this copy of it";
    EXPECT_EQ(title->anchor.Get(), root->GetTransform()) << "override paths start at the file's root";
    EXPECT_EQ(root->GetComponent<Probe>()->target.Get(), title->GetGameObject());
    EXPECT_EQ(root->GetComponent<Probe>()->buddy.Get(), top);
    EXPECT_FALSE(top->GetGameObject()->ActiveSelf());
    // Children listed next to "use" are added to those of the used template, so Top has both Title
    // and Extra.
    EXPECT_NE(root->GetTransform()->Find("Top/Extra"), nullptr);
    // A use without a name keeps the name of the used template, which is why the path starts with
    // Header.
    EXPECT_EQ(ProbeAt(root, "Header/Title")->label, "title") << "the second use keeps the template's values";
  }

  auto variant = Resources::Load<Template>("Templates/WindowVariant");
  ASSERT_TRUE(variant) << Logs().Entries().front().message;
  GameObject* root = variant->Root();
  // The name comes from the variant's own file, not from the Window template it builds on.
  EXPECT_EQ(root->Name(), "WindowVariant");
  auto* added = root->GetComponent<TaggedProbe>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->buddy.Get(), ProbeAt(root, "Top/Caption"));
  // Overrides stack: Window set the label to "Hello", and the variant's rename of the same object
  // leaves that in place.
  EXPECT_EQ(ProbeAt(root, "Top/Caption")->label, "Hello");
}

// Each broken template: Load gives null, logs one error naming the file and the place, and leaves nothing behind.
TEST_F(TemplateTest, BrokenTemplatesAreClearErrorsAndLeaveNothing) {
  struct Case {
    const char* name;
    const char* content;
    const char* message;
  };
  // In BadPath the first team entry is valid, as the empty path is the root, so the error must
  // point at index 1. BrokenUse nests UnknownType, and its single error has to name both files:
  // the one asked for and the one at fault.
  const Case cases[] = {
      {"UnknownType", R"({"$type":"Template","components":[{"type":"Nope"}]})", "components[0].type"},
      {"UnknownField", R"({"$type":"Template","components":[{"type":"Probe","fields":{"speeed":1}}]})",
       "unknown field 'speeed' of Probe"},
      {"WrongValue", R"({"$type":"Template","components":[{"type":"Probe","fields":{"speed":"fast"}}]})",
       "components[0].fields.speed"},
      {"BadPath", R"({"$type":"Template","components":[{"type":"Probe","fields":{"team":["","Missing/Child"]}}]})",
       "components[0].fields.team[1]': no object at path 'Missing/Child'"},
      {"NoComponentThere",
       R"({"$type":"Template","children":[{"name":"Plain"}],"components":[{"type":"Probe","fields":{"buddy":"Plain"}}]})",
       "'Plain' has no Probe"},
      {"MissingUse", R"({"$type":"Template","children":[{"use":"Templates/Nope"}]})", "children[0].use"},
      {"SelfUse", R"({"$type":"Template","children":[{"use":"Templates/SelfUse"}]})", "cycle"},
      {"BadMember", R"({"$type":"Template","children":[{"nmae":"x"}]})", "unknown member 'nmae'"},
      {"BadLayer", R"({"$type":"Template","layer":40})", "layer"},
      {"NoRect", R"({"$type":"Template","rect":{}})", "'RectTransform' is not a registered transform class"},
      {"BadOverride", R"({"$type":"Template","children":[{"use":"Templates/Coin","overrides":[{"path":"Nope"}]}]})",
       "no object 'Nope' in 'Templates/Coin'"},
      {"BrokenUse", R"({"$type":"Template","children":[{"use":"Templates/UnknownType"}]})", "UnknownType.json"},
      {"MissingAsset",
       R"({"$type":"Template","components":[{"type":"Probe","fields":{"prefab":{"asset":"Templates/Nope"}}}]})",
       "no template at 'Templates/Nope'"},
      {"MissingIcon", R"({"$type":"Template","components":[{"type":"Probe","fields":{"icon":"Sprites/Nope"}}]})",
       "fields.icon"},
      {"MissingCourse",
       R"({"$type":"Template","components":[{"type":"Probe","fields":{"courses":["Templates/Nope"]}}]})",
       "no template asset 'Templates/Nope'"},
      {"Stray", R"({"$type":"Template","components":[{"type":"Stray"}]})", "unknown component type 'Stray'"},
  };
  // The files are all written before the first load because some refer to others.
  for (const Case& c : cases) Write(std::string("Templates/") + c.name + ".json", c.content);
  // BadOverride nests the valid coin template, which stays cached afterwards. Loading it ahead of
  // the count keeps its objects from looking like leftovers of the failed load.
  ASSERT_TRUE(Resources::Load<Template>("Templates/Coin"));
  Step();
  const std::size_t objects = Engine().AllObjects().size();
  for (const Case& c : cases) {
    Logs().Clear();
    EXPECT_FALSE(Resources::Load<Template>(std::string("Templates/") + c.name)) << c.name;
    // Ends the test if nothing was logged, as back() below needs an entry.
    ASSERT_EQ(Logs().Count(LogLevel::Error), 1u) << c.name;
    const std::string logged = Logs().Entries().back().message;
    EXPECT_NE(logged.find(std::string(c.name) + ".json"), std::string::npos) << logged;
    EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
    // Destroyed objects may remain until the engine steps, so counting right after the failure
    // could be too early.
    Step();
    EXPECT_EQ(Engine().AllObjects().size(), objects) << c.name;
  }
}

TEST_F(TemplateTest, UnusedTemplatesUnloadUnlessTheSceneRefersToThem) {
  // Weak pointers are used so that the test itself does not keep the coin in memory.
  std::weak_ptr<Template> coin = Resources::Load<Template>("Templates/Coin");
  GameObject* copy = Instantiate(*Resources::Load<Template>("Templates/Racer"));
  ASSERT_FALSE(coin.expired());
  // No shared pointer in the test holds the racer or the coin template at this point. The copy's
  // prefab field is what the unload has to find and respect.
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(coin.expired()) << "the racer copy in the scene refers to the coin template";
  // The lock lasts for this statement only. ObjectRef does not own its target and turns false once
  // the object is gone, which the last check relies on.
  engine::ObjectRef<GameObject> coinRoot = coin.lock()->Root();

  engine::Object::Destroy(copy);
  // The copy has to be really gone before the next unload, or its prefab reference would still
  // count.
  Step();
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(coin.expired());
  Step();
  EXPECT_FALSE(coinRoot) << "its objects went with it";
}

// A referenced template is named when its holder is read and loaded only when first used: by then the holder may
// have been copied into the scene, and every copy gets the one cached instance.
TEST_F(TemplateTest, AnAssetReferenceLoadsOnFirstUseNotWithItsHolder) {
  Write("Templates/Coin.json", coinTemplate);
  Write("Templates/Broken.json", R"({"$type":"Template","components":[{"type":"Stray"}]})");
  Write("Templates/Track.json",
        R"({"$type":"Template","components":[{"type":"Probe","fields":{"courses":["Templates/Coin",null,)"
        R"("Templates/Broken"]}}]})");
  const auto track = Resources::Load<Template>("Templates/Track");
  // The holder loads although Templates/Broken cannot. Reading it does check that a named file
  // exists, as the MissingCourse case shows, but the contents are not examined until use.
  ASSERT_TRUE(track);
  const Probe& held = *track->Root()->GetComponent<Probe>();
  ASSERT_EQ(held.courses.size(), 3u);
  EXPECT_EQ(held.courses[0].Path(), "Templates/Coin");
  EXPECT_FALSE(held.courses[0].Loaded()) << "reading the holder loads nothing";
  EXPECT_FALSE(held.courses[1]) << "null names none";

  // Copied while nothing is loaded yet, so the copy takes over the path and not a finished
  // pointer.
  Probe* copy = Instantiate(*track)->GetComponent<Probe>();
  ASSERT_EQ(copy->courses.size(), 3u);
  EXPECT_FALSE(copy->courses[0].Loaded());
  const std::shared_ptr<Template> coin = copy->courses[0].Get();
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin, Resources::Load<Template>("Templates/Coin"));
  // The holder's entry was never used before, yet it yields the same object, because loading goes
  // through the shared cache by path.
  EXPECT_EQ(held.courses[0].Get(), coin) << "one instance for every copy";
  // A null entry gives a null pointer without throwing, in contrast to the entry below, which
  // names a file that fails to load.
  EXPECT_EQ(copy->courses[1].Get(), nullptr);
  EXPECT_THROW(copy->courses[2].Get(), engine::AssetError) << "a broken asset fails where it is used";
}

}  // namespace
}  // namespace assets_test
