-- The open door: stepping through it escapes the room.
local exit = {}

function exit.OnPushed(object)
    local states = StateManager.Instance
    if states.AllStates["DoorOpen"] ~= 1 then
        return
    end
    states:SetToAllStates("Escaped", 1)
    states:SaveStates()
    AudioManager.Instance:SEPlayOneShot("study/Audio/fanfare")
    Log.Info("Escaped from the study")
    Scene.Load("study/Scenes/Clear")
end

return exit
