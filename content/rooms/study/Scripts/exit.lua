-- The open door: stepping through it escapes the room.
local exit = {}

function exit.OnPushed(object)
    local states = StateManager.Instance
    if states.AllStates["DoorOpen"] ~= 1 then
        return
    end
    states:SetToAllStates("Escaped", 1)
    states:SaveStates()
    -- The clear scene shows the time played, so it is saved before the main scene goes.
    MainGameManager.Instance:SaveTimer()
    ClearRoom.Clear()
    AudioManager.Instance:SEPlayOneShot("study/Audio/fanfare")
    Log.Info("Escaped from the study")
    Scene.Load("study/Scenes/Clear")
end

return exit
