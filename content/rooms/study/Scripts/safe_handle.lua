-- The safe's handle: while the dials are wrong it only jerks and rattles. The door opens by
-- itself once the dials are right, and the handle goes with the closed door.
local handle = {}

function handle.OnPushed(object)
    local audio = AudioManager.Instance
    audio:SEPlayOneShot("study/Audio/rattle")
    object:GetComponent("TweenSetting"):StartShowingTweens()
end

return handle
