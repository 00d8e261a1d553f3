<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>QLabel</name>
    <message>
        <source>请连接后再操作!</source>
        <translation>Please connect before operating!</translation>
    </message>
    <message>
        <source>连接(&amp;C)</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>断开(&amp;D)</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>退出(&amp;E)</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Fx1</source>
        <translation>Fx1</translation>
    </message>
    <message>
        <source>Fx2</source>
        <translation>Fx2</translation>
    </message>
    <message>
        <source>Fx1+Fx2</source>
        <translation>Fx1+Fx2</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>选择界面</source>
        <translation>Main  Interface</translation>
    </message>
    <message>
        <source>参数界面</source>
        <translation>Param Interface</translation>
    </message>
    <message>
        <source>电脑</source>
        <translation>PC...</translation>
    </message>
    <message>
        <source>用户模式调用</source>
        <translation>Mode Call</translation>
    </message>
    <message>
        <source>用户模式保存</source>
        <translation>Mode Save</translation>
    </message>
    <message>
        <source>录音设备</source>
        <translation>Record Device</translation>
    </message>
    <message>
        <source>播放设备</source>
        <translation>Play Device</translation>
    </message>
    <message>
        <source>脚踏开关</source>
        <translation>Foot Switch</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Control(&amp;C)</translation>
    </message>
    <message>
        <source>界面</source>
        <translation>Interface(&amp;I)</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>保存/调用(&amp;M)</source>
        <translation>Save/Load(&amp;M)</translation>
    </message>
    <message>
        <source>系统设定(&amp;S)</source>
        <translation>SystemSettings(&amp;S)</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>Help(&amp;H)</translation>
    </message>
    <message>
        <source>数据保存完成!</source>
        <translation>Data preservation is completed!</translation>
    </message>
    <message>
        <source>数据保存中，出现未知错误!</source>
        <translation>Data saved, unknown error!</translation>
    </message>
    <message>
        <source>数据错误，请核对数据!</source>
        <translation>Data error, please check the data!</translation>
    </message>
    <message>
        <source>请先断开连接，再关闭程序!</source>
        <translation>Please disconnect first, and then close the program!</translation>
    </message>
    <message>
        <source>是否要退出程序？</source>
        <translation>Do you want to quit the program?</translation>
    </message>
    <message>
        <source>目标IP地址：</source>
        <translation>Target IP address：</translation>
    </message>
    <message>
        <source>目标端口号：</source>
        <translation>Target port number：</translation>
    </message>
    <message>
        <source>型号：</source>
        <translation>Model：</translation>
    </message>
    <message>
        <source>版本：</source>
        <translation>Versions：</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date：</translation>
    </message>
    <message>
        <source>完成!</source>
        <translation>Completed!</translation>
    </message>
    <message>
        <source>数据更新完成!</source>
        <translation>Data update completed!</translation>
    </message>
    <message>
        <source>连接出错，请检查相应的接口、IP地址或端口号!</source>
        <translation>Connection error, please check the corresponding interface, IP address or port number!</translation>
    </message>
    <message>
        <source>通信超时，请检查相应的接口!</source>
        <translation>Communication timeout, please check the corresponding interface!</translation>
    </message>
    <message>
        <source>找不到当前用户自己的运行时文件夹（XDG_RUNTIME_DIR），无法确认程序是否已在运行，程序不能启动!</source>
        <translation>The current user's own runtime folder (XDG_RUNTIME_DIR) was not found, so the program cannot check whether it is already running and will not start!</translation>
    </message>
    <message>
        <source>无法在 %1 确认程序是否已在运行（%2），程序不能启动，请检查该路径!</source>
        <translation>The program cannot check at %1 whether it is already running (%2) and will not start. Please check that path!</translation>
    </message>
    <message>
        <source>无法锁定 %1，无法确认程序是否已在运行，程序不能启动，请稍后再试或检查该路径!</source>
        <translation>%1 cannot be locked, so the program cannot check whether it is already running and will not start. Please try again later or check that path!</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>保存数据</source>
        <translation>Save data</translation>
    </message>
    <message>
        <source>打开数据</source>
        <translation>Open data</translation>
    </message>
</context>
<context>
    <name>NetWorkDialog</name>
    <message>
        <source>网络设置</source>
        <translation>Network...</translation>
    </message>
</context>
</TS>
