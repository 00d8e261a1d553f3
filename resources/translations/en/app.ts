<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>QLabel</name>
    <message>
        <source>请连接后再操作!</source>
        <translation>Please connect before operating!</translation>
    </message>
</context>
</TS>
