// The engine's part of the script API: scene objects and components, searches, scene loading and
// the log. Framework libraries add their own classes with their own registration functions.
//
// What a room script sees (besides Lua's base library, string, table, math, utf8 and coroutine):
//   GameObject   obj.name, obj.tag, obj.activeSelf, obj.activeInHierarchy, obj.instanceId,
//                obj.parent; obj:SetActive(bool); obj:Find("Child/Grandchild") (a child by name or
//                path, active or not); obj:FindWithTag(tag) (the first descendant with the tag,
//                active or not); obj:CompareTag(tag); obj:GetComponent("TypeName") (nil if the
//                object has none; an error for a type scripts cannot reach)
//   Component    c.enabled (read and write), c.gameObject; every bound component class has these
//   Scene        Scene.Find(name), Scene.FindWithTag(tag), Scene.FindGameObjectsWithTag(tag)
//                (active objects of every loaded scene), Scene.Load(address) (replaces the
//                current scene at the end of the frame; only with a scene of the script's own
//                room, "<roomId>/...")
//   Log          Log.Info(text), Log.Warning(text), Log.Error(text): the line exactly as given;
//                print(...) logs its arguments prefixed with the calling script's address
// Objects a script holds read as destroyed once the scene object is gone: using one is an error.
#pragma once

namespace Quillon::Platform {

// Safe to call more than once; script states created afterwards see the classes.
void RegisterPlatformScriptApi();

}  // namespace Quillon::Platform
