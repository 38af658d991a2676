-- The radio on the side table: a tap switches the music on or off. The state it keeps decides
-- whether the music plays the next time the room is entered.
local radio = {}

function radio.OnPushed(object)
    local states = StateManager.Instance
    local audio = AudioManager.Instance
    audio:SEPlayOneShot("study/Audio/switch")
    if states.AllStates["RadioOn"] == 1 then
        states:SetToAllStates("RadioOn", 0)
        audio:BGMStop()
    else
        states:SetToAllStates("RadioOn", 1)
        audio:BGMLoadAndPlay("study/Audio/radio_music")
    end
end

return radio
