#pragma once
// CommonContainer: a UI container that fills itself with clones of its template
// children (list rows, grid cells, tabs).
//
//   // template: Container with children "Row" (a template), "Header" (persistent), "Empty" (the empty message)
//   engine::GameObject* row = container->InstantiateByName("Row");
//   row->GetComponent<CommonListElement>()->text()->SetText("Stage 3");
//   container->Clear();   // removes the rows, keeps Row, Header and Empty, shows Empty
//
// The templates are hidden when the container is created. Add activates an element
// under the container and hides the empty message; Count() counts Add calls since the
// last Clear. Elements made by InstantiateElement / InstantiateByName are listed in
// Elements(); elements added directly through Add are not.
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Tessel::Core::UI {

class CommonContainer : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> templates;          ///< child objects cloned as elements
    std::vector<engine::Ref<engine::GameObject>> persistentContents; ///< children that Clear keeps
    engine::Ref<engine::GameObject> emptyMessage;                    ///< shown while empty; may be null

    /// A clone of templates[index], added. An index outside the templates (or a dead
    /// template) logs an error naming the index and returns null.
    engine::GameObject* InstantiateElement(int index);
    /// Whether a template is named exactly `name`.
    bool HasKey(const std::string& name) const;
    /// A clone of the first template named `name`, added. Throws std::out_of_range
    /// with the message `name` + " could not be found" when no template has that name.
    engine::GameObject* InstantiateByName(const std::string& name);
    /// Puts `element`'s object under the container (local values kept), activates it,
    /// hides the empty message and counts it.
    void Add(engine::Behaviour& element);
    /// Destroys every child that is not a template, the empty message or a persistent
    /// content (end of frame), shows the empty message and starts counting from 0.
    void Clear();

    int Count() const { return count; }
    const std::vector<engine::Ref<engine::GameObject>>& Elements() const { return elements; }

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::GameObject* CloneAndAdd(const engine::GameObject& original);
    void AddObject(engine::GameObject& element);

    std::vector<engine::Ref<engine::GameObject>> elements;
    int count = 0;
};

} // namespace Tessel::Core::UI
