-- The four grow lamps over the planter bed. A lamp's switch is wired to its neighbours too: a tap
-- flips the lamp and the lamps beside it. With all four lit the seedbed is warm enough to grow.
local lamps = {}

local COUNT = 4

local function flip(states, index)
    if index < 1 or index > COUNT then
        return
    end
    local name = "Lamp" .. index
    states:SetToAllStates(name, 1 - states.AllStates[name])
end

function lamps.OnPushed(object)
    if not object:GetComponent("ObjectBase"):IsValidTouch() then
        return
    end
    local states = StateManager.Instance
    local index = tonumber(string.match(object.name, "%d+"))
    AudioManager.Instance:SEPlayOneShot("greenhouse/Audio/switch")
    for neighbour = index - 1, index + 1 do
        flip(states, neighbour)
    end
    for i = 1, COUNT do
        if states.AllStates["Lamp" .. i] ~= 1 then
            return
        end
    end
    states:SetToAllStates("LampsSolved", 1)
    AudioManager.Instance:SEPlayOneShot("greenhouse/Audio/bloom")
    Log.Info("All grow lamps lit")
end

return lamps
